// The hub publishes its concerns' names: every name the automation protocol used before the
// split still answers through `GameplayController`, and reaches the concern that owns it.
#include <functional>

#include "gameplay/fire_control.h"
#include "gameplay/form_transformation.h"
#include "gameplay/player_forms.h"
#include "gameplay_fixture.h"
#include "platform/core/binding_json.h"

namespace mech::test {
namespace {

// Throws on an unknown name, so the running test fails with that name in the message and callers
// can use the reference without a null check.
const FieldBinding& HubField(const std::string& name) {
  const FieldBinding* f = GameplayController::StaticType().FindField(name);
  if (!f) throw std::runtime_error("no field " + name);
  return *f;
}

TEST(GameplayHubNames, EveryPublishedOperationAnswersThroughTheHub) {
  // Names are looked up on the static type, so no scene is needed. EXPECT lets the loop go on
  // after a miss, and one run reports all the names that are gone.
  for (const char* op : {"StartGame", "ChangePlayer", "TakeDamage", "AddHealth", "AddCoins", "OnEnemyDeath", "Slam",
                         "ShakeScreen", "GameplayUI", "LevelComplete", "LevelFail", "FadeInFadeOut", "Next", "Restart",
                         "Home", "Fire", "FireSecondary"})
    EXPECT_NE(GameplayController::StaticType().FindOp(op), nullptr) << op;
  for (const char* field : {"setupError", "levelEndWindowShown", "currentPlayerController", "currentPlayerTransform",
                            "currentPlayer", "currentModeID", "currentLevelID", "currentPlayerID", "currentPlayerType",
                            "isEndless", "farClipPlane", "levelPhase"})
    EXPECT_NE(GameplayController::StaticType().FindField(field), nullptr) << field;
}

// The scene's reference holder answers by its field names too: the protocol reaches a window or a
// button through `GameplayModel.UIPause`, and a mask set by name reads back.
TEST(GameplayModelNames, ReferencesReadAndWriteByTheirFieldNames) {
  Engine engine;
  GameObject& holder = engine.CreateObject("Model");
  auto& model = holder.AddComponent<GameplayModel>();
  GameObject& pause = engine.CreateObject("UIPause");
  // The one reference set here; the other names below are looked up on the type, which works
  // whether or not the holder's fields are filled.
  model.UIPause = Ref<GameObject>(&pause);
  const TypeInfo& type = GameplayModel::StaticType();
  for (const char* field : {"UIPause", "UILevelComplete", "ConvertToCarButton", "playerHealthFiller", "playersList",
                            "DancingRobots", "TransformationCameraLayers", "TrafficMask"})
    EXPECT_NE(type.FindField(field), nullptr) << field;
  // A reference reads as JSON with the object's path, and for an object without a parent that is
  // just its name.
  EXPECT_EQ(type.FindField("UIPause")->get(model)["path"], "UIPause");
  type.FindField("TrafficMask")->set(model, Json(5));
  EXPECT_EQ(model.TrafficMask, 5);
}

// A value set by name lands in the concern's member, and reads back by name.
TEST_F(GameplayFixture, FieldsSetByNameReachTheConcernThatOwnsThem) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 5, "players": ["Robot"]})"));
  struct Case {
    const char* name;
    Json value;
    std::function<Json(GameplayController&)> member;
  };
  // Each row pairs a published name with a direct read of the member in the part that owns it. The
  // last row reads the controller itself, since isCivilianAlert lives there. A field moved to
  // another part needs its row changed.
  const Case cases[] = {
      {"currentHealth", 321, [](GameplayController& g) { return Json(g.Part<PlayerVitals>().currentHealth); }},
      {"maxHealth", 1200, [](GameplayController& g) { return Json(g.Part<PlayerVitals>().maxHealth); }},
      {"regenerateHealth", true, [](GameplayController& g) { return Json(g.Part<PlayerVitals>().regenerateHealth); }},
      {"maxRegenHealth", 55.0, [](GameplayController& g) { return Json(g.Part<PlayerVitals>().maxRegenHealth); }},
      {"healthRegenDelay", 2.0, [](GameplayController& g) { return Json(g.Part<PlayerVitals>().healthRegenDelay); }},
      {"currentTargetAchieved", 3,
       [](GameplayController& g) { return Json(g.Part<LevelTargets>().currentTargetAchieved); }},
      {"bossEnemyDead", false, [](GameplayController& g) { return Json(g.Part<LevelTargets>().bossEnemyDead); }},
      {"isTransforming", true, [](GameplayController& g) { return Json(g.Part<FormTransformation>().isTransforming); }},
      {"isBulletFire", true, [](GameplayController& g) { return Json(g.Part<FireControl>().isBulletFire); }},
      {"currentBigBossDeathDuration", 1.5,
       [](GameplayController& g) { return Json(g.Part<LevelEnd>().currentBigBossDeathDuration); }},
      {"isCivilianAlert", true, [](GameplayController& g) { return Json(g.isCivilianAlert); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FieldBinding& f = HubField(c.name);
    // Stops here if the field cannot be written, because the next line calls the setter.
    ASSERT_TRUE(f.set);
    f.set(gc(), c.value);
    // Two reads for one write: the member shows that the value reached its owner and not a copy in
    // the hub, and the getter shows that reading by name looks in the same place.
    EXPECT_EQ(c.member(gc()), c.value);
    EXPECT_EQ(f.get(gc()), c.value);
  }
}

TEST_F(GameplayFixture, OperationsCalledByNameReachTheConcern) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 5, "players": ["Robot"]})"));
  Start();
  // Taken from the running level, so the check holds whatever health the level starts with.
  const int health = vitals().currentHealth;
  // Arguments travel as a JSON array in the order of the operation's parameters.
  GameplayController::StaticType().FindOp("TakeDamage")->call(gc(), Json::array({120}));
  EXPECT_EQ(vitals().currentHealth, health - 120);
  // With true as the second argument the pickup also counts towards the target, and it counts as
  // 1, not as its 10 coins.
  GameplayController::StaticType().FindOp("AddCoins")->call(gc(), Json::array({10, true}));
  EXPECT_EQ(targets().currentTargetAchieved, 1);
  GameplayController::StaticType().FindOp("FireSecondary")->call(gc(), Json::array({true}));
  EXPECT_TRUE(gc().Part<FireControl>().isBulletFire);
}

// The level's flags are views of its phase; setting one by name moves the phase.
TEST_F(GameplayFixture, FlagsSetByNameMoveTheLevelPhase) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 5, "players": ["Robot"]})"));
  // The first row expects to leave from Playing, so the level must have started.
  Start();
  struct Case {
    const char* flag;
    bool value;
    const char* phase;
  };
  // The rows form one walk, each starting in the phase the row before left, so their order
  // matters. Clearing a flag steps back: LastBullet to LastTarget, then to Playing. isLevelEnd
  // depends on where it is set: from PlayerDown it gives Failed, from Playing it gives Won.
  const Case cases[] = {
      {"isLastEnemy", true, "LastTarget"}, {"isFinished", true, "LastBullet"},   {"isFinished", false, "LastTarget"},
      {"isLastEnemy", false, "Playing"},   {"isPlayerDead", true, "PlayerDown"}, {"isLevelEnd", true, "Failed"},
      {"isLevelEnd", false, "PlayerDown"}, {"isPlayerDead", false, "Playing"},   {"isLevelEnd", true, "Won"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + (c.value ? " on" : " off"));
    HubField(c.flag).set(gc(), c.value);
    EXPECT_EQ(HubField(c.flag).get(gc()), c.value);
    // The flag alone would not tell Failed from Won, as isLevelEnd reads true in both, so the
    // phase is checked by its name as well.
    EXPECT_EQ(HubField("levelPhase").get(gc()), c.phase);
  }
}

}  // namespace
}  // namespace mech::test
