// Civilians: the alarm waits for the level to start, the bus mutes and unmutes them, a bullet
// kills them for coins.
#include "gameplay/level_flow.h"
#include "platform/anim/animator.h"
#include "world/street_fixture.h"

namespace mech::test {
namespace {

class CivilianTest : public StreetFixture {};

TEST_F(CivilianTest, AnAlarmBeforeTheStartWaitsForItThenTheScreamingBegins) {
  Build(OneLevel(kFiveKills));
  Seconds(3.5);  // the objective screen is up; the level has not started
  ASSERT_FALSE(gc().phase.started());
  CharacterAnimScript& a = Civilian({5.0f, 0.0f, 5.0f});
  CharacterAnimScript& b = Civilian({7.0f, 0.0f, 5.0f});
  Frames(1);
  gc().isCivilianAlert = true;  // as the first soldier's shot does, so that no later shot raises it again
  EventManager::DoFireCivilianAlertEvent();
  Seconds(2.0);
  for (CharacterAnimScript* c : {&a, &b}) {
    EXPECT_EQ(c->screamsPlayed(), 0);
    EXPECT_TRUE(c->characterAudioSource->mute);
  }
  gc().Part<LevelFlow>().StartGame();
  Frames(2);
  for (CharacterAnimScript* c : {&a, &b}) {
    EXPECT_EQ(c->screamsPlayed(), 1) << "the first scream comes the moment the level starts";
    EXPECT_FALSE(c->characterAudioSource->mute);
  }
  Seconds(0.5);
  EXPECT_TRUE(a.animComponent->GetCurrentStateInfo().IsName("Panic"));
  // The next one only after the clip and three to six seconds more.
  Seconds(3.0);
  EXPECT_EQ(a.screamsPlayed(), 1);
  Seconds(6.0);
  EXPECT_GE(a.screamsPlayed(), 2);
}

TEST_F(CivilianTest, PauseResumeAndTheLevelEndReachEveryCivilianThatIsActive) {
  StartQuiet();
  std::vector<CharacterAnimScript*> people;
  for (int i = 0; i < 3; i++) people.push_back(&Civilian({3.0f * i, 0.0f, 10.0f}));
  Frames(1);
  for (auto* c : people) EXPECT_TRUE(c->characterAudioSource->mute) << "calm civilians start muted";
  EventManager::DoFireGameResumeEvent();
  for (auto* c : people) EXPECT_FALSE(c->characterAudioSource->mute);
  EventManager::DoFireGamePauseEvent();
  for (auto* c : people) EXPECT_TRUE(c->characterAudioSource->mute);
  EventManager::DoFireGameResumeEvent();
  people[2]->gameObject().SetActive(false);
  EventManager::DoFireGameEndEvent();
  EXPECT_TRUE(people[0]->characterAudioSource->mute);
  EXPECT_TRUE(people[1]->characterAudioSource->mute);
  EXPECT_FALSE(people[2]->characterAudioSource->mute) << "an inactive civilian is not called";
}

TEST_F(CivilianTest, EveryBulletPaysButTheBodyGoesTwoAndAHalfSecondsAfterTheFirst) {
  StartQuiet();
  CharacterAnimScript& c = Civilian({0.0f, 0.0f, 10.0f});
  Ref<GameObject> body(&c.gameObject());
  Frames(1);
  GameObject& first = engine.CreateObject("Shell");
  first.SetTag("Bullet");
  GameObject& stray = engine.CreateObject("Rock");
  int coins = Coins();
  c.HitBy(stray);
  EXPECT_EQ(Coins(), coins) << "only bullets kill";
  c.HitBy(first);
  EXPECT_EQ(Coins(), coins + CharacterAnimScript::kCoins) << "paid at once";
  EXPECT_FALSE(first.activeSelf()) << "the bullet is spent";
  EXPECT_EQ(c.GetComponent<SplineFollower>()->state(), SplineFollowState::Stopped);
  HeldSeconds(1.0);
  EXPECT_TRUE(c.animComponent->GetCurrentStateInfo().IsName("Death"));
  GameObject& second = engine.CreateObject("Shell");
  second.SetTag("Bullet");
  c.HitBy(second);
  EXPECT_EQ(Coins(), coins + 2 * CharacterAnimScript::kCoins);
  HeldSeconds(1.4);
  EXPECT_TRUE(body);
  HeldSeconds(0.2);
  EXPECT_FALSE(body);
}

}  // namespace
}  // namespace mech::test
