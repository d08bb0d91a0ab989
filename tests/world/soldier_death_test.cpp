/*
 * Kills soldiers by calling OnHit and Death directly, then checks the kill count, stored coins,
 * falling bodies and blast effects. The level's phase flags steer the outcome: with PlayerDown or
 * LastBullet reached a death counts for nothing, and with LastTarget it is counted at once while
 * the body waits for a separate Death call. Frames run between the steps because soldiers and
 * bodies are removed with time.
 */
#include "foundation/pref_keys.h"
#include "soldier_fixture.h"

namespace mech::test {
namespace {

class SoldierDeathTest : public SoldierFixture {
 protected:
  // Reads 100 while nothing is stored; the checks on gains need that to match the sum the first
  // award starts from.
  int Coins() { return Prefs::GetInt("COINS", 100); }
  int Bodies() {
    int n = 0;
    engine.ForEachObject([&](GameObject& go) { n += go.name() == "SoldierBody" && !go.destroyRequested(); }, false);
    return n;
  }
  int BlastsShown(Patrol& s) {
    int n = 0;
    for (auto& b : s.BoomEffects) n += b && b->activeSelf();
    return n;
  }
};

TEST_F(SoldierDeathTest, EachHitTakesAHundredAndTheKillingHitIsCountedOnce) {
  struct Case {
    int health, hitsToDie;
  };
  StartQuiet();
  // At 250 the hits leave 150, 50 and then death; at 300 the third hit lands exactly on 0, which
  // is already dead.
  for (Case c : {Case{100, 1}, Case{250, 3}, Case{300, 3}}) {
    SCOPED_TRACE(c.health);
    Patrol& s = Spawn(true, {-60.0f, 0.0f, -60.0f});
    s.health = c.health;
    // Empties when the object is destroyed, whereas s dangles once the soldier's Patrol is removed
    // and must not be used after that frame.
    Ref<GameObject> root(&s.gameObject());
    Frames(1);
    const int kills = targets().currentTargetAchieved, coins = Coins();
    for (int hit = 1; hit < c.hitsToDie; hit++) s.OnHit(s.transform().position());
    EXPECT_FALSE(s.isDead());
    EXPECT_EQ(s.health, c.health - 100 * (c.hitsToDie - 1));
    EXPECT_EQ(targets().currentTargetAchieved, kills);
    s.OnHit(s.transform().position());
    EXPECT_TRUE(s.isDead());
    // More hits and a second killer in the same frame, before the soldier's mind is removed.
    s.OnHit(s.transform().position());
    s.Death();
    EXPECT_EQ(targets().currentTargetAchieved, kills + 1);
    EXPECT_EQ(Coins(), coins + 10);
    EXPECT_EQ(Bodies(), 1) << "one falling body";
    Frames(1);
    EXPECT_EQ(root->GetComponent<Patrol>(), nullptr) << "the soldier stops thinking at once";
    EXPECT_EQ(root->tag(), "Untagged");
    Seconds(2.1);
    EXPECT_FALSE(root) << "the template goes 2 s after the death";
    EXPECT_EQ(Bodies(), 1);
    // After this wait about 5.1 s have passed since the death. The next case expects exactly one
    // body, so this one has to be gone.
    Seconds(3.0);
    EXPECT_EQ(Bodies(), 0) << "and the body 4.9 s after it";
  }
}

TEST_F(SoldierDeathTest, DeathsAfterTheLevelIsDecidedAreNotCounted) {
  StartQuiet();
  for (bool byPlayerDeath : {false, true}) {
    SCOPED_TRACE(byPlayerDeath);
    Patrol& s = Spawn(true, {-60.0f, 0.0f, byPlayerDeath ? 60.0f : -60.0f});
    Frames(1);
    if (byPlayerDeath)
      gc().phase.SetReached(LevelPhase::PlayerDown, true);
    else
      gc().phase.SetReached(LevelPhase::LastBullet, true);
    const int kills = targets().currentTargetAchieved, coins = Coins();
    s.OnHit(s.transform().position());
    EXPECT_TRUE(s.isDead()) << "it still dies";
    EXPECT_EQ(targets().currentTargetAchieved, kills);
    EXPECT_EQ(Coins(), coins);
    // Both flags are cleared so that the next pass tests PlayerDown alone.
    gc().phase.SetReached(LevelPhase::PlayerDown, false);
    gc().phase.SetReached(LevelPhase::LastBullet, false);
  }
}

TEST_F(SoldierDeathTest, ABlastMarksAnOrdinaryKillButNotTheOneThatCompletesTheTarget) {
  StartQuiet();
  Patrol& ordinary = Spawn(true, {-60.0f, 0.0f, -60.0f});
  Patrol& deciding = Spawn(true, {-60.0f, 0.0f, 60.0f});
  Frames(1);
  ordinary.OnHit(ordinary.transform().position());
  EXPECT_EQ(BlastsShown(ordinary), 1);
  EXPECT_TRUE(ordinary.BoomEffects[static_cast<size_t>(ordinary.boomnum())]->activeSelf());
  EXPECT_FALSE(ordinary.EnemyMesh->activeSelf());
  // The next kill makes five and completes the target.
  targets().currentTargetAchieved = 4;  // of 5
  deciding.OnHit(deciding.transform().position());
  EXPECT_EQ(BlastsShown(deciding), 0);
}

TEST_F(SoldierDeathTest, TheLastEnemyStandsUntilTheFinalShotPlaysItsDeath) {
  StartQuiet();
  Patrol& s = Spawn(true, {-60.0f, 0.0f, -60.0f});
  Frames(1);
  gc().phase.SetReached(LevelPhase::LastTarget, true);
  const int kills = targets().currentTargetAchieved;
  s.OnHit(s.transform().position());
  EXPECT_TRUE(s.isDead());
  EXPECT_EQ(targets().currentTargetAchieved, kills + 1) << "reported at once";
  EXPECT_TRUE(s.EnemyMesh->activeSelf());
  EXPECT_EQ(Bodies(), 0);
  // Tells whether the soldier survived the wait; the assertion below ends the test before s could
  // be used after its removal.
  Ref<Patrol> alive(&s);
  Seconds(1.0);
  ASSERT_TRUE(alive) << "still there for the final shot";
  s.Death();
  EXPECT_FALSE(s.EnemyMesh->activeSelf());
  EXPECT_EQ(Bodies(), 1);
  EXPECT_EQ(BlastsShown(s), 0);
  EXPECT_EQ(targets().currentTargetAchieved, kills + 1) << "the final shot's death is not a second kill";
}

}  // namespace
}  // namespace mech::test
