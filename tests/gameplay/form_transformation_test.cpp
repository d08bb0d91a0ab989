// Changing form in play: the clock of a change and its camera flight, the buttons, the spawn
// flags of the jet, the paths where a change cannot go ahead, and the level-won turn back into
// the robot.
#include "gameplay/form_transformation.h"

#include "content/models/form_morph.h"
#include "gameplay/fire_control.h"
#include "gameplay/hud_view.h"
#include "gameplay/player_forms.h"
#include "gameplay_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "player/player_health.h"
#include "world/patrol.h"

namespace mech::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class FormChangeTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    Log::Clear();
  }
  FormTransformation& change() { return gc().Part<FormTransformation>(); }
  GameObject& Form(PlayerType t) { return *gc().Part<PlayerForms>().GetPlayer(t); }
  PlayerGroup& Group(PlayerType from, PlayerType to) {
    for (PlayerGroup& g : Form(from).GetComponent<PlayerController>()->transformationGroups)
      if (g.playerType == to) return g;
    throw std::runtime_error("no group");
  }
  Camera& FormCamera(PlayerType t) { return *gc().GetCurrentCamera(t); }
  Camera* ChangeCamera() {
    return change().transformationCamera ? change().transformationCamera->GetComponent<Camera>() : nullptr;
  }
  void Send(const char* op) { gc().gameObject().SendMessage(op, {}, true); }
  // The HUD takes input and has faded back in.
  bool HudShown() {
    auto& hud = *gc().gameplayModel->gameplayUI;
    return hud.interactable && hud.alpha > 0.99f;
  }
  // The one camera that draws, or null when none or more than one do.
  Camera* OnlyCamera() {
    auto all = Camera::allCameras();
    return all.size() == 1 ? all.front() : nullptr;
  }
  static float Apart(const Camera& a, const Camera& b) {
    return glm::length(a.transform().position() - b.transform().position());
  }
};

// A change of 3 s: the camera reaches the change's own view at 0.9 s, holds it to 2.1 s, reaches
// the new form's camera at 3 s and hands over control at 3.05 s; the overlay flashes at the
// button's delay for 0.4 s; the slam called at 2 s lands 0.75 s later; the car stands where the
// robot stood plus the group's offset, facing its way, with its health.
TEST_F(FormChangeTest, ChangeOfThreeSecondsKeepsItsClock) {
  Build(OneLevel(
      R"({"levelObjective": "x", "targetCount": 50, "maximumEnemiesAtATime": 1, "players": ["Robot", "Car"]})"));
  Start();
  Seconds(2.5);  // the start's own slam is over
  PlayerGroup& group = Group(PlayerType::Robot, PlayerType::Car);
  group.duration = 3.0f;
  group.playerObject->GetComponent<content::models::FormMorph>()->duration = 3.0f;
  Camera& view = *group.playerObject->GetComponentInChildren<Camera>(true);
  vitals().currentHealth = 640;
  Transform& robot = Form(PlayerType::Robot).transform();
  robot.SetEulerAngles({0.0f, 37.0f, 0.0f});
  const Vec3 from = robot.position();
  auto& slamSound = *gc().gameplayModel->GroundSlamFX;
  slamSound.Stop();

  Send("MakeMeACar");
  EXPECT_TRUE(change().isTransforming);
  EXPECT_EQ(gc().currentPlayerType, PlayerType::Car);
  Transform& car = Form(PlayerType::Car).transform();
  EXPECT_LT(glm::length(car.position() - (from + group.OffSet)), 1e-3f);
  EXPECT_NEAR(car.eulerAngles().y, 37.0f, 0.01f);
  EXPECT_EQ(Form(PlayerType::Car).GetComponent<PlayerHealth>()->HP, 640);
  EXPECT_FALSE(Form(PlayerType::Robot).activeSelf());

  double atView = -1, leftView = -1, atForm = -1, back = -1, overlayOn = -1, overlayOff = -1, landed = -1;
  for (double t = kFrame; t < 4.0; t += kFrame) {
    Frames(1);
    Camera* flying = ChangeCamera();
    if (flying && flying->gameObject().activeInHierarchy()) {
      if (atView < 0 && Apart(*flying, view) < 1e-3f) atView = t;
      if (atView > 0 && leftView < 0 && Apart(*flying, view) > 1e-4f) leftView = t;
      if (leftView > 0 && atForm < 0 && Apart(*flying, FormCamera(PlayerType::Car)) < 1e-3f) atForm = t;
    }
    if (back < 0 && !change().isTransforming) back = t;
    bool overlay = gc().gameplayModel->UITransformationFade->activeSelf();
    if (overlayOn < 0 && overlay) overlayOn = t;
    if (overlayOn > 0 && overlayOff < 0 && !overlay) overlayOff = t;
    if (landed < 0 && slamSound.isPlaying()) landed = t;
    // Outside the flight the only camera drawing is a form's; during it, the flight's.
    ASSERT_NE(OnlyCamera(), nullptr) << "at " << t << " s";
  }
  const double frame = 1.5 * kFrame;
  EXPECT_NEAR(atView, 0.9, frame);
  EXPECT_NEAR(leftView, 2.1, frame);
  EXPECT_NEAR(atForm, 3.0, frame);
  EXPECT_NEAR(back, 3.05, frame);
  EXPECT_NEAR(overlayOn, 2.0, frame);
  EXPECT_NEAR(overlayOff, 2.4, frame);
  EXPECT_NEAR(landed, 2.75, frame);
  EXPECT_EQ(OnlyCamera(), &FormCamera(PlayerType::Car));
  EXPECT_TRUE(HudShown());
  EXPECT_FALSE(group.playerObject->activeSelf());
}

// Round every form of the robot by its keys: each change ends on the new form's camera alone, with
// the HUD back, and at no frame do two cameras draw.
TEST_F(FormChangeTest, KeysTakeTheRobotRoundItsFormsOneCameraAtATime) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 50, "maximumEnemiesAtATime": 1, "players": ["Robot"]})"));
  Start();
  struct Step {
    const char* key;
    PlayerType form;
  } steps[] = {{"2", PlayerType::Car},   {"3", PlayerType::Flying}, {"4", PlayerType::Animal},
               {"1", PlayerType::Robot}, {"3", PlayerType::Flying}, {"1", PlayerType::Robot}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string("key ") + s.key);
    Tap(s.key);
    EXPECT_EQ(gc().currentPlayerType, s.form);
    EXPECT_TRUE(change().isTransforming);
    // A key pressed mid-change does nothing, nor does a button's operation called mid-change.
    Tap("2");
    Send("MakeMeAnAnimal");
    EXPECT_EQ(gc().currentPlayerType, s.form);
    for (int i = 0; i < 60 * 4; i++) {
      Frames(1);
      ASSERT_NE(OnlyCamera(), nullptr) << "frame " << i;
    }
    EXPECT_FALSE(change().isTransforming);
    EXPECT_EQ(OnlyCamera(), &FormCamera(s.form));
    EXPECT_TRUE(Form(s.form).activeSelf());
    EXPECT_TRUE(HudShown());
  }
  // Its own form's key does nothing either.
  Tap("1");
  EXPECT_FALSE(change().isTransforming);
}

struct ButtonsCase {
  const char* name;
  const char* level;
  int robot;
  // per button, in the order robot, car, jet, bull: 'p' pulses, 's' still and not interactable,
  // 'h' hidden
  const char* expected;
};

class ConversionButtons : public FormChangeTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(ConversionButtons, OfferWhatTheFormCanBecome) {
  const ButtonsCase c = GetParam();
  robots = 2;
  Prefs::SetInt("PLAYER_ID", c.robot);
  Build(OneLevel(c.level));
  Start();
  auto& m = *gc().gameplayModel;
  Button* buttons[] = {m.ConvertToRobotButton.get(), m.ConvertToCarButton.get(), m.ConvertToFlyButton.get(),
                       m.ConvertToAnimalButton.get()};
  float seen[4][2];
  for (int k = 0; k < 2; k++) {
    for (int i = 0; i < 4; i++) seen[i][k] = buttons[i]->transform().localScale().x;
    Seconds(0.25);
  }
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE("button " + std::to_string(i));
    char e = c.expected[i];
    EXPECT_EQ(buttons[i]->gameObject().activeSelf(), e != 'h');
    if (e == 'h') continue;
    EXPECT_EQ(buttons[i]->interactable, e == 'p');
    if (e == 's') {
      EXPECT_FLOAT_EQ(seen[i][0], 0.8f);
      EXPECT_FLOAT_EQ(seen[i][1], 0.8f);
    } else {
      EXPECT_GT(std::abs(seen[i][1] - seen[i][0]), 0.05f);
      EXPECT_GE(std::min(seen[i][0], seen[i][1]), 0.8f);
      EXPECT_LE(std::max(seen[i][0], seen[i][1]), 1.0f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ConversionButtons,
    ::testing::Values(
        ButtonsCase{"FirstRobotAsRobot", R"({"levelObjective": "x", "targetCount": 9, "players": ["Robot"]})", 0,
                    "sppp"},
        ButtonsCase{"SecondRobotAsCarHasNoBull", R"({"levelObjective": "x", "targetCount": 9, "players": ["Car"]})", 1,
                    "psps"},
        ButtonsCase{"CheckpointLevelHidesThemAll",
                    R"({"levelObjective": "x", "targetType": "Checkpoint", "targetCount": 9, "players": ["Robot"]})", 0,
                    "hhhh"}),
    [](const auto& info) { return std::string(info.param.name); });

struct JetFlagsCase {
  const char* name;
  bool endless;
  bool buildingBefore, flyingBefore;
  bool buildingAfter, flyingAfter;
};

class JetSpawnFlags : public FormChangeTest, public ::testing::WithParamInterface<JetFlagsCase> {};

TEST_P(JetSpawnFlags, OnlyTheEndlessLevelCallsTheSkyIn) {
  const JetFlagsCase c = GetParam();
  std::string level = std::string(R"({"levelObjective": "x", "targetCount": 50, "maximumEnemiesAtATime": 1, )") +
                      (c.endless ? R"("isEndless": true, )" : "") + R"("players": ["Robot"]})";
  Build(OneLevel(level));
  Start();
  LevelModel& lm = *gc().currentLevelController->levelModel;
  lm.isBuildingEnemySpawning = c.buildingBefore;
  lm.isFlyingEnemySpawning = c.flyingBefore;
  spawner().maxEnemyAtATime = 20;
  Log::Clear();
  Send("MakeMeAJet");
  EXPECT_EQ(lm.isBuildingEnemySpawning, c.buildingAfter);
  EXPECT_EQ(lm.isFlyingEnemySpawning, c.flyingAfter);
  EXPECT_EQ(Log::CountContaining("MakeMeAJet()MakeMeAJet()MakeMeAJet()"), c.endless ? 1u : 0u);
  // The spawner's call brings a soldier 2 s later.
  Seconds(1.9);
  const int before = spawner().instancedCount;
  Seconds(0.2);
  EXPECT_EQ(spawner().instancedCount > before, c.endless);
  Seconds(1.5);
  // Any other form turns both off, on any level.
  Send("MakeMeARobot");
  EXPECT_FALSE(lm.isBuildingEnemySpawning);
  EXPECT_FALSE(lm.isFlyingEnemySpawning);
}

INSTANTIATE_TEST_SUITE_P(Levels, JetSpawnFlags,
                         ::testing::Values(JetFlagsCase{"NormalOff", false, false, false, false, false},
                                           JetFlagsCase{"NormalMixed", false, true, false, true, false},
                                           JetFlagsCase{"Endless", true, false, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
  const char* name;
  int robot;
  const char* op;
  PlayerType to;
  bool removeCamera;  // from the change's object
  const char* error;
  PlayerType after;  // the form in play once things settle
};

class BrokenChange : public FormChangeTest, public ::testing::WithParamInterface<BrokenCase> {};

// A change the robot does not offer keeps the current form in play with its camera and the HUD; a
// change whose object lost its camera still plays, seen from the form's camera, and hands over.
TEST_P(BrokenChange, LeavesTheLevelPlayable) {
  const BrokenCase c = GetParam();
  robots = 2;
  Prefs::SetInt("PLAYER_ID", c.robot);
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 50, "maximumEnemiesAtATime": 1, "players": ["Car"]})"));
  Start();
  if (c.removeCamera) {
    GameObject& object = *Group(PlayerType::Car, c.to).playerObject;
    engine.DestroyImmediate(&object.GetComponentInChildren<Camera>(true)->gameObject());
  }
  Log::Clear();
  Send(c.op);
  EXPECT_TRUE(Log::Contains(c.error)) << c.error;
  for (int i = 0; i < 60 * 4; i++) {
    Frames(1);
    ASSERT_NE(OnlyCamera(), nullptr) << "frame " << i;
  }
  EXPECT_EQ(gc().currentPlayerType, c.after);
  EXPECT_TRUE(Form(c.after).activeSelf());
  EXPECT_EQ(gc().currentPlayerController.get(), Form(c.after).GetComponent<PlayerController>());
  EXPECT_EQ(OnlyCamera(), &FormCamera(c.after));
  EXPECT_FALSE(change().isTransforming);
  EXPECT_TRUE(HudShown());
}

INSTANTIATE_TEST_SUITE_P(Paths, BrokenChange,
                         ::testing::Values(BrokenCase{"PairNotOffered", 1, "MakeMeAnAnimal", PlayerType::Animal, false,
                                                      "Transformation from Car to Animal not set.", PlayerType::Car},
                                           BrokenCase{"OwnForm", 0, "MakeMeACar", PlayerType::Car, false,
                                                      "Transformation from Car to Car not set.", PlayerType::Car},
                                           BrokenCase{"ObjectWithoutCamera", 0, "MakeMeAJet", PlayerType::Flying, true,
                                                      "Transformation from Car to Flying has no camera",
                                                      PlayerType::Flying}),
                         [](const auto& info) { return std::string(info.param.name); });

// Won in the car: the deciding close-up, then the turn back into the robot under the orbiting
// camera at a third of the speed, normal speed 7 s after the kill, and the robot dancing after;
// the robot form itself is never spawned and the change never hands control back.
TEST_F(FormChangeTest, LevelWonInTheCarTurnsBackUnderTheOrbit) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 1, "maximumEnemiesAtATime": 1, "players": ["Car"]})"));
  Start();
  // The spawner's budget is 0 on a one-target level: bring the deciding soldier in by hand.
  GameObject& enemy = engine.Instantiate(gc().gameplayModel->Enemies.front(), {5.0f, 0.0f, 0.0f}, Identity());
  Patrol* soldier = enemy.GetComponent<Patrol>();
  ASSERT_NE(soldier, nullptr);
  Vec3 at = gc().currentPlayerController->transform().position() + Vec3(5.0f, 0.0f, 0.0f);
  at.y = 0.0f;
  soldier->transform().SetPosition(at);
  soldier->OnHit(at);
  ASSERT_TRUE(gc().phase.finished());
  const float duration =
      Form(PlayerType::Car).GetComponent<PlayerController>()->GetTransformationDuration(PlayerType::Robot);
  ASSERT_GT(duration, 0.0f);

  auto& m = *gc().gameplayModel;
  double orbit = -1, normal = -1, dancer = -1;
  float startFov = 0.0f, lastFov = 0.0f, startYaw = 0.0f, lastYaw = 0.0f;
  for (double t = kFrame; t < 10.0 && dancer < 0; t += kFrame) {
    Frames(1);
    if (orbit < 0 && change().orbitPivot) {
      orbit = t;
      EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
      EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.3f * 0.02f);
      startFov = ChangeCamera()->fieldOfView;
      startYaw = change().orbitPivot->transform().eulerAngles().y;
    }
    if (orbit > 0 && normal < 0) {
      if (Time::timeScale() == 1.0f)
        normal = t;
      else
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
      lastFov = ChangeCamera()->fieldOfView;
      lastYaw = change().orbitPivot->transform().eulerAngles().y;
    }
    for (auto& robot : m.DancingRobots)
      if (robot->activeSelf()) dancer = t;
    if (orbit > 0) ASSERT_LE(Camera::allCameras().size(), 1u) << "at " << t << " s";
  }
  EXPECT_NEAR(orbit, 4.0, 2 * kFrame);  // the close-up's length
  EXPECT_NEAR(normal, 7.0, 2 * kFrame);
  EXPECT_GT(dancer, normal);
  EXPECT_GT(lastFov, startFov);
  EXPECT_LT(lastFov, 100.0f);
  EXPECT_GT(std::abs(lastYaw - startYaw), 10.0f);
  EXPECT_EQ(gc().currentPlayerType, PlayerType::Robot);
  EXPECT_FALSE(Form(PlayerType::Robot).activeSelf());
  EXPECT_FALSE(Form(PlayerType::Car).activeSelf());
  EXPECT_TRUE(change().isTransforming);
  EXPECT_TRUE(gc().phase.ended());
}

// The deciding kill lands while the robot is turning into the car: the change is cut short, no
// hand-over brings the car's camera or the HUD back over the kill's view, and the level-won turn
// back into the robot follows under its orbit.
TEST_F(FormChangeTest, LevelWonMidChangeCutsTheChangeShort) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 1, "maximumEnemiesAtATime": 1, "players": ["Robot"]})"));
  Start();
  Send("MakeMeACar");
  Seconds(1.0);
  GameObject& enemy = engine.Instantiate(gc().gameplayModel->Enemies.front(), {5.0f, 0.0f, 0.0f}, Identity());
  Vec3 at = Form(PlayerType::Car).transform().position() + Vec3(5.0f, 0.0f, 0.0f);
  at.y = 0.0f;
  enemy.transform().SetPosition(at);
  enemy.GetComponent<Patrol>()->OnHit(at);
  ASSERT_TRUE(gc().phase.finished());
  Camera& car = FormCamera(PlayerType::Car);
  bool orbit = false;
  for (double t = kFrame; t < 7.0; t += kFrame) {
    Frames(1);
    ASSERT_LE(Camera::allCameras().size(), 1u) << "at " << t << " s";
    ASSERT_FALSE(car.enabled() && car.gameObject().activeInHierarchy()) << "at " << t << " s";
    ASSERT_FALSE(gc().gameplayModel->gameplayUI->interactable) << "at " << t << " s";
    orbit = orbit || change().orbitPivot;
  }
  EXPECT_TRUE(orbit);
  EXPECT_EQ(gc().currentPlayerType, PlayerType::Robot);
  // Only the orbit's change object remains out.
  EXPECT_FALSE(Group(PlayerType::Robot, PlayerType::Car).playerObject->activeSelf());
}

}  // namespace
}  // namespace mech::test
