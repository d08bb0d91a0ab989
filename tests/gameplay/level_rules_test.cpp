// A level's own rules come from its data: the wave a story level calls, the jet's health, the
// buttons a level offers, the endless levels' boss waves and pickups.
#include "content/scene/effects.h"
#include "gameplay_fixture.h"
#include "world/pickups.h"

namespace mech::test {
namespace {

// Reports the death straight to the targets, without a shot or any damage, so one call is exactly
// one kill at a known place.
GameObject& KillOne(Engine& engine, LevelTargets& targets) {
  GameObject& s = engine.Instantiate(content::SoldierPrefab(true), Vec3(0.0f, 0.0f, -40.0f), Identity());
  targets.OnEnemyDeath(&s, s.transform().position());
  return s;
}

TEST_F(GameplayFixture, AStoryLevelTurnsToSoldiersAtItsWaveCount) {
  Build(OneLevel(
      R"({"levelObjective": "x", "targetType": "Checkpoint", "targetCount": 9, "enemyWaveAt": 2, "players": ["Robot"]})"));
  Start();
  // The assertions below read the static LModel, so it must first be shown to be the running
  // level's own model.
  ASSERT_EQ(LevelModel::LModel.get(), gc().currentLevelController->levelModel.get());
  targets().currentTargetAchieved = 0;  // checkpoints lying about may already have counted
  // No coins are added, so it is the calls that count, not the amount. With enemyWaveAt 2, the
  // first call leaves the type at Checkpoint and the second turns it to Enemy.
  targets().AddCoins(0, true);
  EXPECT_EQ(LevelModel::LModel->targetType, TargetType::Checkpoint);
  targets().AddCoins(0, true);
  EXPECT_EQ(LevelModel::LModel->targetType, TargetType::Enemy);
  targets().AddCoins(0, true);
  EXPECT_EQ(Log::CountContaining("currentModeID  ==2"), 1u) << "the wave is called once, at its count";
}

// health is the value expected in play, not the one in the data: the row with flightHealth 700 and
// a Robot still expects 1000, because that health belongs to the Flying form.
struct FormRuleCase {
  const char* level;
  int health;
  bool grabAndAirRaid;
};

class FormRule : public GameplayFixture, public ::testing::WithParamInterface<FormRuleCase> {};

TEST_P(FormRule, TheLevelSetsTheJetsHealthAndTheButtonsItOffers) {
  const FormRuleCase c = GetParam();
  Build(OneLevel(c.level));
  // The set-up withholds the buttons; the form in play shows its own later.
  EXPECT_EQ(gc().gameplayModel->GrabEnemy->activeSelf(), c.grabAndAirRaid);
  // This must be read before Start(), since the form in play changes the same buttons afterwards.
  EXPECT_EQ(gc().gameplayModel->AirRaid->activeSelf(), c.grabAndAirRaid);
  Start();
  EXPECT_EQ(vitals().currentHealth, c.health);
  EXPECT_EQ(vitals().maxHealth, c.health);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FormRule,
    ::testing::Values(FormRuleCase{R"({"levelObjective": "x", "players": ["Flying"]})", 1000, true},
                      FormRuleCase{R"({"levelObjective": "x", "flightHealth": 700, "players": ["Flying"]})", 700, true},
                      FormRuleCase{R"({"levelObjective": "x", "flightHealth": 700, "players": ["Robot"]})", 1000, true},
                      FormRuleCase{R"({"levelObjective": "x", "offersGrabAndAirRaid": false, "players": ["Robot"]})",
                                   1000, false}));

TEST_F(GameplayFixture, EndlessBossWavesAndPickupsFollowTheLevelsCounts) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 1000, "isEndless": true, "maximumEnemiesAtATime": 1,
                     "bossWaveEvery": 3, "pickupEvery": 2, "players": ["Robot"]})"));
  Start();
  // Coins and health are counted together, so the test does not depend on which kind a kill drops.
  auto pickups = [this] {
    return engine.FindObjectsOfType<AddCoins>().size() + engine.FindObjectsOfType<AddHealth>().size();
  };
  // The scene may already hold pickups, so only the growth counts. With pickupEvery 2 and
  // bossWaveEvery 3, kill 1 adds nothing, kill 2 adds one pickup and kill 3 calls the boss wave.
  const size_t before = pickups();
  KillOne(engine, targets());
  EXPECT_EQ(pickups(), before);
  KillOne(engine, targets());
  EXPECT_EQ(pickups(), before + 1);
  EXPECT_FALSE(Log::Contains("Boss wave"));
  KillOne(engine, targets());
  EXPECT_TRUE(Log::Contains("Boss wave"));
}

}  // namespace
}  // namespace mech::test
