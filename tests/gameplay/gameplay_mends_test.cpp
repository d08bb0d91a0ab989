// Faults of the level rules that left a level unwinnable, a player falling for ever, a health bar
// that lied, a checkpoint taken at the start, and counters that wrapped.
#include "content/scene/effects.h"
#include "gameplay/level_fail_trigger.h"
#include "gameplay_fixture.h"
#include "platform/kits/controllers/third_person_controller.h"
#include "platform/physics/collider.h"
#include "world/pickups.h"

namespace mech::test {
namespace {

constexpr const char* kEndless =
    R"({"levelObjective": "x", "targetCount": 1000, "isEndless": true, "maximumEnemiesAtATime": 1, "players": ["Robot"]})";

TEST_F(GameplayFixture, ALevelOfOneTargetSpawnsASoldierToBeIt) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 1, "players": ["Robot"]})"));
  Start();
  vitals().currentHealth = 100000000;
  Seconds(8.0);
  EXPECT_GE(spawner().maximumEnemies, 1);
  EXPECT_EQ(spawner().instancedCount, 1);
}

// On an endless level the fall costs the health left but is no death, so the form is put back on a
// spawn point instead of falling for ever.
TEST_F(GameplayFixture, AFallOnAnEndlessLevelPutsTheFormBackOnTheGround) {
  Build(OneLevel(kEndless));
  Start();
  GameObject& form = gc().currentPlayerController->gameObject();
  form.transform().SetPosition({0.0f, -28.0f, 0.0f});
  Frames(5);
  EXPECT_TRUE(Log::Contains("LevelFailTrigger: the player fell out of the level"));
  EXPECT_TRUE(vitals().regenerateHealth);
  EXPECT_FALSE(gc().phase.playerDown());
  bool onAPoint = false;
  for (const auto& point : spawner().spawnModel->spawnTransforms)
    onAPoint |= point && glm::distance(point->position(), form.transform().position()) < 3.0f;
  EXPECT_TRUE(onAPoint) << "at " << form.transform().position().x << ", " << form.transform().position().y << ", "
                        << form.transform().position().z;
}

TEST_F(GameplayFixture, NoPickupIsPlacedOnThePlayersSpawn) {
  Build(OneLevel(R"({"levelObjective": "x", "targetType": "Checkpoint", "targetCount": 5, "players": ["Robot"]})"));
  // Every spawn point of the arena on the spawn marker's spot: none may get a pickup.
  Transform* marker = gc().currentLevelController->GetSpawnTransform();
  ASSERT_NE(marker, nullptr);
  for (const auto& point : spawner().spawnModel->spawnTransforms)
    if (point) point->SetPosition(marker->position());
  for (AddCoins* c : engine.FindObjectsOfType<AddCoins>()) engine.DestroyImmediate(&c->gameObject());
  spawner().SpawnPickups();
  Frames(60);
  EXPECT_TRUE(engine.FindObjectsOfType<AddCoins>().empty());
  Start();
  EXPECT_EQ(targets().currentTargetAchieved, 0);
}

// The robot's character heals itself on an endless level only: 200 a second, one step a frame,
// from the health check after a hit for as long as it may recover.
class CharacterRecoveryTest : public GameplayFixture {
 protected:
  void Run(const char* level, bool endless) {
    Build(OneLevel(level));
    Start();
    auto* character = gc().currentPlayerController->GetComponent<ThirdPersonController>();
    ASSERT_NE(character, nullptr);
    EXPECT_FLOAT_EQ(character->healthRecovery, endless ? 200.0f : 0.0f);
    character->healthRecovery = 200.0f;  // the same pace on both, so only the rule differs
    character->healthRecoveryDelay = 0.0f;
    vitals().currentHealth = 100000000;
    character->TakeDamage(300.0f);
    const float hurt = character->currentHealth;
    ASSERT_LT(hurt, character->maxHealth);
    Frames(30);
    if (endless) {
      EXPECT_NEAR(character->currentHealth, std::min(character->maxHealth, hurt + 200.0f * 0.5f), 10.0f);
    } else {
      EXPECT_FLOAT_EQ(character->currentHealth, hurt);
    }
  }
};

TEST_F(CharacterRecoveryTest, RecoversOnAnEndlessLevel) { Run(kEndless, true); }

TEST_F(CharacterRecoveryTest, NeverRecoversOnANormalLevel) {
  Run(R"({"levelObjective": "x", "targetCount": 5, "players": ["Robot"]})", false);
}

TEST_F(GameplayFixture, HealthChangesPastTheIntegersStopAtTheLimits) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 5, "players": ["Robot"]})"));
  Start();
  vitals().AddHealth(INT32_MAX);
  EXPECT_EQ(vitals().currentHealth, vitals().maxHealth);
  vitals().currentHealth = -10;
  vitals().TakeDamage(INT32_MAX);
  EXPECT_EQ(vitals().currentHealth, INT32_MIN);
  vitals().currentHealth = 10;
  vitals().TakeDamage(INT32_MIN);
  EXPECT_EQ(vitals().currentHealth, INT32_MAX);
}

}  // namespace
}  // namespace mech::test
