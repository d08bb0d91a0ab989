/*
 * Drives a simulated character and its follow camera frame by frame, then checks where they end
 * up, what state they report and which hooks fire. A typical test places a main camera and a robot
 * from MakeCharacter, lets the robot settle, feeds keys or axes, and advances time with Run. An
 * axis value stays in force until it is set again, so one SetAxis often serves several Run calls.
 * The camera tests use a rig that follows the robot and carries the main camera's tag. Many limits
 * are read from the components' own fields, so retuned speeds and distances carry through.
 */
#include "controllers_fixture.h"
#include "platform/anim/animator.h"
#include "platform/core/binding_json.h"
#include "platform/input/cursor_capture.h"
#include "platform/kits/cameras/third_person_camera.h"
#include "platform/kits/controllers/melee_manager.h"
#include "platform/kits/controllers/third_person_controller.h"
#include "platform/kits/weapons/damage_record.h"
#include "platform/render/mesh_renderer.h"

namespace mech::test {
namespace {

class ThirdPersonTest : public ControllersTest {
 protected:
  // The position is that of the feet: a character standing on the ground reads y = 0. The engine
  // holds the object, and callers get a reference to the controller; tests that need the melee
  // part fetch it with GetComponent.
  ThirdPersonController& MakeCharacter(const Vec3& at = Vec3(0.0f)) {
    GameObject& go = engine.CreateObject("Robot");
    go.transform().SetPosition(at);
    auto& c = go.AddComponent<ThirdPersonController>();
    go.AddComponent<MeleeManager>();
    return c;
  }
  // Lets the character land and settle where it was put.
  void Settle() { Run(0.5); }
};

struct WalkCase {
  // In degrees about the vertical axis: 0 looks along +Z and 90 along +X.
  float cameraYaw;
  float horizontal, vertical;
  Vec3 direction;  // expected direction of travel in the world
};

class WalkRelativeToCamera : public ThirdPersonTest, public ::testing::WithParamInterface<WalkCase> {};

// The robot starts at the origin, so its final position is also its displacement. Height is zeroed
// first, so that only travel over the ground counts towards the distance and the direction.
TEST_P(WalkRelativeToCamera, StickPushesAlongTheCameraView) {
  const WalkCase& c = GetParam();
  MainCamera(c.cameraYaw);
  ThirdPersonController& robot = MakeCharacter();
  Settle();
  SetAxis("Horizontal", c.horizontal);
  SetAxis("Vertical", c.vertical);
  Run(1.5);
  Vec3 moved = robot.transform().position();
  moved.y = 0.0f;
  // The distance is a loose lower bound: 80% of a full-speed walk for 1.5 s, less one unit for
  // getting up to speed and turning. Direction is the strict part, as a dot product of 0.99 allows
  // about 8 degrees of error.
  EXPECT_GT(glm::length(moved), 0.8f * robot.walkSpeed * 1.5f - 1.0f);
  EXPECT_GT(glm::dot(glm::normalize(moved), c.direction), 0.99f);
  // The character turned to face where it walks.
  EXPECT_GT(glm::dot(robot.transform().forward(), c.direction), 0.98f);
  EXPECT_TRUE(robot.isGrounded());
  EXPECT_NEAR(robot.transform().position().y, 0.0f, 0.05f);
}

// The expected direction is the stick vector turned by the camera's yaw. At yaw -90 the view looks
// along -X, so pulling the stick back (vertical -1) walks towards +X. At yaw 45 the camera's right
// is (0.707, 0, -0.707), which is where horizontal 1 leads.
INSTANTIATE_TEST_SUITE_P(Views, WalkRelativeToCamera,
                         ::testing::Values(WalkCase{0.0f, 0.0f, 1.0f, kForward}, WalkCase{90.0f, 0.0f, 1.0f, kRight},
                                           WalkCase{180.0f, 1.0f, 0.0f, -kRight}, WalkCase{-90.0f, 0.0f, -1.0f, kRight},
                                           WalkCase{45.0f, 1.0f, 0.0f, glm::normalize(Vec3(1.0f, 0.0f, -1.0f))}));

// Walking speed is sampled before the key goes down, because both gaits are measured in a single
// walk with the stick held. The key is fed up again at the end so that it does not stay pressed.
TEST_F(ThirdPersonTest, RunsFasterWithShiftHeld) {
  MainCamera(0.0f);
  ThirdPersonController& robot = MakeCharacter();
  Settle();
  SetAxis("Vertical", 1.0f);
  Run(1.0);
  float walking = robot.speed();
  Input::FeedKey("LeftShift", true);
  Run(1.0);
  EXPECT_TRUE(robot.isRunning());
  EXPECT_NEAR(walking, robot.walkSpeed, 0.2f);
  EXPECT_NEAR(robot.speed(), robot.runSpeed, 0.2f);
  Input::FeedKey("LeftShift", false);
}

TEST_F(ThirdPersonTest, JumpsToItsJumpHeightAndLands) {
  MainCamera(0.0f);
  ThirdPersonController& robot = MakeCharacter();
  Settle();
  ASSERT_TRUE(robot.isGrounded());
  Tap("Space");
  float peak = 0.0f;
  bool leftGround = false;
  // The peak and the moment off the ground are gathered during the run, since by its end the robot
  // has landed and its final state shows neither.
  Run(1.5, [&] {
    peak = std::max(peak, robot.transform().position().y);
    leftGround = leftGround || !robot.isGrounded();
  });
  EXPECT_TRUE(leftGround);
  EXPECT_NEAR(peak, robot.jumpHeight, 0.25f);
  EXPECT_TRUE(robot.isGrounded());
  EXPECT_FALSE(robot.isJumping());
  EXPECT_NEAR(robot.transform().position().y, 0.0f, 0.05f);
}

// Starting six units up keeps the robot in the air until its velocity is read. An accepted jump
// would push that velocity upwards, while a refused one leaves it negative.
TEST_F(ThirdPersonTest, AJumpInTheAirIsNotTaken) {
  MainCamera(0.0f);
  ThirdPersonController& robot = MakeCharacter(Vec3(0.0f, 6.0f, 0.0f));
  Run(0.1);
  Tap("Space");
  Run(0.2);
  EXPECT_LT(robot.body()->velocity().y, 0.0f);  // still falling
}

TEST_F(ThirdPersonTest, WallsStopTheCharacter) {
  MainCamera(0.0f);
  // The wall is 1 thick and centred at z = 4.5, which puts its near face at 4.
  Block("Wall", Vec3(0.0f, 2.0f, 4.5f), Vec3(10.0f, 4.0f, 1.0f));  // near face at z = 4
  ThirdPersonController& robot = MakeCharacter();
  Settle();
  SetAxis("Vertical", 1.0f);
  Run(3.0);
  float z = robot.transform().position().z;
  EXPECT_GT(z, 3.0f);
  // The position is the capsule's axis, so contact with the wall stops it one radius short of the
  // face. The 0.05 allows for slight overlap, and the lower limit of 3 proves the robot did reach
  // the wall.
  EXPECT_LT(z, 4.0f - robot.capsuleRadius + 0.05f);
  EXPECT_NEAR(robot.transform().position().x, 0.0f, 0.1f);
}

// One ledge height and whether the robot should get on top of it by walking alone.
struct StepCase {
  float height;
  bool walksUp;
};

class StepUp : public ThirdPersonTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepUp, KerbsAreWalkedUpAndHigherLedgesStopTheWalk) {
  const StepCase& c = GetParam();
  MainCamera(0.0f);
  // Centring the block at half its height puts its base on the ground and its top at c.height. It
  // runs from z = 3 to z = 9, long enough that a robot which climbs it is still on top when the 2
  // s walk ends.
  Block("Ledge", Vec3(0.0f, c.height * 0.5f, 6.0f), Vec3(6.0f, c.height, 6.0f));  // front face at z = 3
  ThirdPersonController& robot = MakeCharacter();
  Settle();
  SetAxis("Vertical", 1.0f);
  Run(2.0);
  Vec3 p = robot.transform().position();
  // A climbed ledge shows in all three values: feet at its height, well past the front face, and
  // grounded. A refused one leaves the robot on the street in front of z = 3, so being lifted part
  // of the way would fail too.
  if (c.walksUp) {
    EXPECT_NEAR(p.y, c.height, 0.05f);
    EXPECT_GT(p.z, 4.0f);
    EXPECT_TRUE(robot.isGrounded());
  } else {
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    EXPECT_LT(p.z, 3.0f);
  }
}

// The climbable limit must lie between 0.35 and 0.6; a changed step height outside that span
// breaks one of the middle cases.
INSTANTIATE_TEST_SUITE_P(Heights, StepUp,
                         ::testing::Values(StepCase{0.15f, true}, StepCase{0.35f, true}, StepCase{0.6f, false},
                                           StepCase{1.2f, false}));

// The box is centred at ground level, so its lower half is buried and its upper face comes out of
// the ground near z = 9.4. From there it gains about 0.47 in height per unit of z, so a height of
// 1.5 means the robot has reached roughly z = 12.6.
TEST_F(ThirdPersonTest, WalksUpAndDownARampWithoutLeavingIt) {
  MainCamera(0.0f);
  GameObject& ramp = engine.CreateObject("Ramp");  // 25 degrees, rising from about z = 9
  ramp.transform().SetPosition(Vec3(0.0f, 0.0f, 10.0f));
  ramp.transform().SetEulerAngles(Vec3(-25.0f, 0.0f, 0.0f));
  ramp.AddComponent<BoxCollider>(Vec3(6.0f, 0.5f, 16.0f));
  ThirdPersonController& robot = MakeCharacter(Vec3(0.0f, 0.0f, 4.0f));
  Settle();
  SetAxis("Vertical", 1.0f);
  Run(2.5);
  float high = robot.transform().position().y;
  EXPECT_GT(high, 1.5f);
  EXPECT_TRUE(robot.isGrounded());
  bool leftTheRamp = false;
  SetAxis("Vertical", -1.0f);
  // Grounding is checked during the descent, because a short hop would be over before the final
  // state is read. Losing 1 in height on this slope takes a little over 2 units of walking.
  Run(1.0, [&] { leftTheRamp = leftTheRamp || !robot.isGrounded(); });
  EXPECT_FALSE(leftTheRamp);  // walking down, not hopping down
  EXPECT_LT(robot.transform().position().y, high - 1.0f);
}

// The block spans y = 0 to 12 and z = -6 to 6. The robot drops one unit onto the roof, then walks
// for 0.8 s, which must take it past z = 2 but not over the edge at 6. The stick stays forward, so
// the next 3 s carry it off.
TEST_F(ThirdPersonTest, StandsAndWalksOnARooftop) {
  MainCamera(0.0f);
  Block("Building", Vec3(0.0f, 6.0f, 0.0f), Vec3(12.0f, 12.0f, 12.0f));  // roof at 12
  ThirdPersonController& robot = MakeCharacter(Vec3(0.0f, 13.0f, 0.0f));
  Run(1.0);
  EXPECT_TRUE(robot.isGrounded());
  EXPECT_NEAR(robot.transform().position().y, 12.0f, 0.05f);
  SetAxis("Vertical", 1.0f);
  Run(0.8);
  EXPECT_NEAR(robot.transform().position().y, 12.0f, 0.05f);
  EXPECT_GT(robot.transform().position().z, 2.0f);
  // Walking off the edge, it falls to the street.
  Run(3.0);
  EXPECT_NEAR(robot.transform().position().y, 0.0f, 0.05f);
}

// The stick is never touched, so the distance along Z comes from the roll alone. It should come to
// rollSpeed times rollDuration, with 20% either way for starting and stopping. A roll that started
// again by itself would overshoot the upper limit.
TEST_F(ThirdPersonTest, RollDashesAheadOnce) {
  MainCamera(0.0f);
  ThirdPersonController& robot = MakeCharacter();
  Settle();
  Tap("Q");
  Run(0.1);
  EXPECT_TRUE(robot.isRolling());
  EXPECT_NEAR(robot.speed(), robot.rollSpeed, 0.5f);
  Run(1.0);
  EXPECT_FALSE(robot.isRolling());
  float z = robot.transform().position().z;
  EXPECT_GT(z, robot.rollSpeed * robot.rollDuration * 0.8f);
  EXPECT_LT(z, robot.rollSpeed * robot.rollDuration * 1.2f);
}

// The animator sits on a child object, as with an imported model, so the controller has to find it
// below itself. It is in place before the controller is added.
TEST_F(ThirdPersonTest, DrivesTheAnimatorsSpeedGroundedAndJump) {
  MainCamera(0.0f);
  auto controller = AnimatorController::Create("Robot");
  controller->AddFloat("Speed").AddBool("Grounded").AddTrigger("Jump");
  // The states have no clips; only their names and the transition between them matter here.
  controller->AddState("Move", nullptr);
  controller->AddState("Air", nullptr);
  // With a blend time of zero the state changes outright, so the current state already reads "Air"
  // shortly after the jump.
  controller->AddTransition("Move", "Air").If("Jump").Duration(0.0f);
  GameObject& go = engine.CreateObject("Robot");
  GameObject& model = engine.CreateObject("Model", &go.transform());
  auto& animator = model.AddComponent<Animator>(controller);
  auto& robot = go.AddComponent<ThirdPersonController>();
  Settle();
  EXPECT_TRUE(animator.GetBool("Grounded"));
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.0f);
  SetAxis("Vertical", 1.0f);
  Run(1.0);
  // Walking is the walk's share of the run's speed.
  EXPECT_NEAR(animator.GetFloat("Speed"), robot.walkSpeed / robot.runSpeed, 0.03f);
  Tap("Space");
  Run(0.2);
  EXPECT_FALSE(animator.GetBool("Grounded"));
  EXPECT_EQ(animator.GetCurrentStateInfo().name, "Air");
}

// Two sources for the capsule's size: the bounds of the model below the object, or a capsule the
// object already has.
TEST_F(ThirdPersonTest, CapsuleFitsTheModelOrTakesTheTemplatesOwn) {
  auto tall = std::make_shared<Mesh>("Tall");
  // Two opposite corners are enough, since only the bounds matter. They span y = 0 to 2.6, so the
  // capsule should be 2.6 high with its centre at 1.3.
  tall->AddVertex(Vec3(-0.5f, 0.0f, -0.3f), kUp);
  tall->AddVertex(Vec3(0.5f, 2.6f, 0.3f), kUp);
  tall->RecalculateBounds();
  GameObject& modelled = engine.CreateObject("Modelled");
  modelled.transform().SetPosition(Vec3(5.0f, 0.0f, 0.0f));
  // The object is switched off while it is put together, and switched on once the model and the
  // controller are both there.
  modelled.SetActive(false);
  GameObject& model = engine.CreateObject("Model", &modelled.transform());
  model.AddComponent<MeshRenderer>(tall, nullptr);
  auto& fitted = modelled.AddComponent<ThirdPersonController>();
  modelled.SetActive(true);
  auto* capsule = modelled.GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_NEAR(capsule->height(), 2.6f, 1e-3f);
  EXPECT_NEAR(capsule->center().y, 1.3f, 1e-3f);
  EXPECT_NEAR(fitted.capsuleHeight, 2.6f, 1e-3f);

  GameObject& templated = engine.CreateObject("Templated");
  templated.AddComponent<CapsuleCollider>(0.3f, 1.2f, 1, Vec3(0.0f, 0.6f, 0.0f));
  auto& own = templated.AddComponent<ThirdPersonController>();
  // The existing capsule must be adopted, with its size copied into the controller's fields.
  // Adding a second one would give the character two overlapping shapes. No frame is run first, so
  // this has to be done as the component is added.
  EXPECT_EQ(templated.GetComponents<CapsuleCollider>().size(), 1u);
  EXPECT_FLOAT_EQ(own.capsuleRadius, 0.3f);
  EXPECT_FLOAT_EQ(own.capsuleHeight, 1.2f);
}

TEST_F(ThirdPersonTest, BlockedInputReadsNothing) {
  MainCamera(0.0f);
  ThirdPersonController& robot = MakeCharacter();
  int swings = 0;
  bool blocked = true;
  // The hook captures the flag by reference, so clearing it later lifts the block without
  // installing another hook.
  robot.inputBlockHook = [&] { return blocked; };
  robot.meleeHook = [&](ThirdPersonController&) { swings++; };
  Settle();
  SetAxis("Vertical", 1.0f);
  Input::FeedButton("Fire1", true);
  Run(1.0);
  Input::FeedButton("Fire1", false);
  Tap("Space");
  Run(0.5);
  EXPECT_NEAR(robot.transform().position().z, 0.0f, 0.01f);
  EXPECT_NEAR(robot.transform().position().y, 0.0f, 0.05f);
  EXPECT_EQ(swings, 0);
  // The stick has been forward all along, so lifting the block is enough to start the walk. That
  // also shows the earlier stillness came from the block and not from a lack of input.
  blocked = false;
  Run(0.5);
  EXPECT_GT(robot.transform().position().z, 0.5f);
}

TEST_F(ThirdPersonTest, DamageIsForwardedThenCheckedAndKillsOnceAtZero) {
  ThirdPersonController& robot = MakeCharacter();
  robot.maxHealth = robot.currentHealth = 100.0f;
  std::vector<std::string> calls;
  // Recording the calls in one list checks their order as well as their number. The damage hook
  // runs after the subtraction and before health is cut off at zero: 100 - 40 = 60, then 60 - 70 =
  // -10. Death comes before the last health check, which therefore sees isDead set.
  robot.damageHook = [&](ThirdPersonController& c, float amount) {
    calls.push_back("damage " + std::to_string(static_cast<int>(amount)) + " at " +
                    std::to_string(static_cast<int>(c.currentHealth)));
  };
  robot.healthCheckHook = [&](ThirdPersonController& c) { calls.push_back(c.isDead ? "check dead" : "check alive"); };
  robot.deathHook = [&](ThirdPersonController&) { calls.push_back("death"); };
  robot.TakeDamage(40.0f);
  robot.TakeDamage(70.0f);
  robot.TakeDamage(10.0f);  // already dead: ignored
  EXPECT_EQ(calls,
            (std::vector<std::string>{"damage 40 at 60", "check alive", "damage 70 at -10", "death", "check dead"}));
  EXPECT_EQ(robot.currentHealth, 0.0f);
}

// The blow leaves 500 - 300 = 200. After 0.5 s the delay still holds, so the calls to Recover
// change nothing. At 1.1 s about 0.1 s of recovery has run, adding some 20, which fits the 200 to
// 250 window. Two more seconds would add 400, more than the 280 still needed, so health must stop
// at exactly 500.
TEST_F(ThirdPersonTest, RecoveryStepsOnlyAfterTheDelayAndNeverPastTheMaximum) {
  ThirdPersonController& robot = MakeCharacter();
  robot.maxHealth = 500.0f;
  robot.currentHealth = 500.0f;
  robot.healthRecovery = 200.0f;
  robot.healthRecoveryDelay = 1.0f;
  Run(0.1);
  robot.TakeDamage(300.0f);
  auto recoverEachFrame = [&] { robot.Recover(); };
  Run(0.5, recoverEachFrame);
  EXPECT_FALSE(robot.canRecover());
  EXPECT_EQ(robot.currentHealth, 200.0f);
  Run(0.6, recoverEachFrame);  // delay over after 1 s; then 200 per second
  EXPECT_TRUE(robot.canRecover());
  EXPECT_GT(robot.currentHealth, 200.0f);
  EXPECT_LT(robot.currentHealth, 250.0f);
  Run(2.0, recoverEachFrame);
  EXPECT_EQ(robot.currentHealth, 500.0f);
  EXPECT_FALSE(robot.canRecover());
}

// An unturned robot faces +Z, so the object at z = 2 is in front and the one at z = -2 behind.
// TakeBlockableDamage returns what got through and also takes it from the robot's health.
TEST_F(ThirdPersonTest, BlockSoftensBlowsFromTheFrontOnly) {
  ThirdPersonController& robot = MakeCharacter();
  robot.maxHealth = robot.currentHealth = 1000.0f;
  auto* melee = robot.GetComponent<MeleeManager>();
  GameObject& front = engine.CreateObject("Front");
  front.transform().SetPosition(Vec3(0.0f, 0.0f, 2.0f));
  GameObject& behind = engine.CreateObject("Behind");
  behind.transform().SetPosition(Vec3(0.0f, 0.0f, -2.0f));
  Input::FeedKey("F", true);
  // Blocking is updated by a frame and not by the key event itself, so time must pass after each
  // change of the key.
  Run(kFrame * 2);
  ASSERT_TRUE(melee->isBlocking);
  EXPECT_FLOAT_EQ(melee->TakeBlockableDamage(100.0f, &front), 100.0f * melee->blockedDamageFraction);
  EXPECT_FLOAT_EQ(melee->TakeBlockableDamage(100.0f, &behind), 100.0f);
  Input::FeedKey("F", false);
  Run(kFrame * 2);
  EXPECT_FLOAT_EQ(melee->TakeBlockableDamage(100.0f, &front), 100.0f);
  // The literal 20 assumes a blockedDamageFraction of 0.2, so changing that default means changing
  // this line as well.
  EXPECT_FLOAT_EQ(robot.currentHealth, 1000.0f - 20.0f - 100.0f - 100.0f);
}

// Takes every "ApplyDamage" record it is sent.
class DamageLog : public Behaviour {
  MECH_COMPONENT(DamageLog, Behaviour)
 public:
  void ApplyDamage(DamageRecord r) { hits.push_back(r.amount); }
  std::vector<int> hits;
  // The binding lets the blow reach this method by its name; the tests never call it directly.
  static void Bind(TypeBinder<DamageLog>& b) { b.Op("ApplyDamage", &DamageLog::ApplyDamage); }
};

// The block ahead spans z = 1.1 to 1.7, while the other stands 4 units to the side, out of reach
// of a swing along +Z.
TEST_F(ThirdPersonTest, MeleeSwingHurtsWhatStandsInFrontAfterItsDelay) {
  MainCamera(0.0f);
  ThirdPersonController& robot = MakeCharacter();
  auto* melee = robot.GetComponent<MeleeManager>();
  GameObject& ahead = Block("Ahead", Vec3(0.0f, 1.0f, 1.4f), Vec3(0.6f, 2.0f, 0.6f));
  GameObject& aside = Block("Aside", Vec3(4.0f, 1.0f, 0.0f), Vec3(0.6f, 2.0f, 0.6f));
  auto& aheadLog = ahead.AddComponent<DamageLog>();
  auto& asideLog = aside.AddComponent<DamageLog>();
  Settle();
  Input::FeedButton("Fire1", true);
  // Exactly one frame sees the button down, so the list can be checked right after the press and
  // before the delay has run out.
  engine.Frame(kFrame);
  Input::FeedButton("Fire1", false);
  EXPECT_TRUE(aheadLog.hits.empty());  // the blow lands a moment into the swing
  Run(melee->hitDelay + 0.05);
  EXPECT_EQ(aheadLog.hits, std::vector<int>{melee->damage});
  EXPECT_TRUE(asideLog.hits.empty());
  // A second press during the cool-down does nothing.
  Tap("Mouse0");
  Run(0.3);
  EXPECT_EQ(aheadLog.hits.size(), 1u);
}

class ThirdPersonCameraTest : public ThirdPersonTest {
 protected:
  // The state is chosen before the target, because SetTarget frames the character at once using
  // the current state.
  ThirdPersonCamera& MakeRig(ThirdPersonController& target) {
    GameObject& go = engine.CreateObject("ThirdPersonCamera");
    go.SetTag("MainCamera");
    auto& rig = go.AddComponent<ThirdPersonCamera>();
    rig.SetCameraState("RobotInitial");
    rig.SetTarget(&target.transform());
    return rig;
  }
};

// Turned by 90 degrees the robot faces +X, so "behind" means negative x. The robot must hold the
// rig's camera as soon as ReInitialize returns, since its stick directions are taken from that
// view.
TEST_F(ThirdPersonCameraTest, SitsBehindAndAboveAndDrivesTheCharactersView) {
  ThirdPersonController& robot = MakeCharacter();
  robot.transform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
  ThirdPersonCamera& rig = MakeRig(robot);
  rig.ReInitialize();
  EXPECT_EQ(robot.mainCamera.get(), rig.camera());
  Run(0.2);
  Vec3 cam = rig.transform().position();
  const ThirdPersonCameraState* s = rig.FindState("RobotInitial");
  EXPECT_LT(cam.x, -s->distance * 0.8f);  // behind a character facing +X
  EXPECT_GT(cam.y, s->height);
  EXPECT_FLOAT_EQ(rig.camera()->fieldOfView, s->fieldOfView);
  // Forward on the stick is where the camera looks: +X.
  SetAxis("Vertical", 1.0f);
  Run(1.0);
  EXPECT_GT(robot.transform().position().x, 2.0f);
  EXPECT_NEAR(robot.transform().position().z, 0.0f, 0.1f);
}

TEST_F(ThirdPersonCameraTest, ANewTargetIsFramedAtOnceBehindIt) {
  ThirdPersonController& robot = MakeCharacter();
  ThirdPersonCamera& rig = MakeRig(robot);
  Run(0.5);
  ThirdPersonController& dog = MakeCharacter(Vec3(60.0f, 0.0f, 40.0f));
  dog.transform().SetEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
  rig.SetCameraState("Dog");
  rig.SetTarget(&dog.transform());
  // Read with no frame in between: a camera that glided over from the robot would still be some 72
  // units away. In the dog's local space behind is negative z, whichever way it faces.
  Vec3 local = dog.transform().InverseTransformPoint(rig.transform().position());
  // Pitching the view shortens its reach along the ground by the cosine of the pitch; a distance
  // of 4 at 60 degrees would leave 2.
  EXPECT_NEAR(glm::length(Vec3(local.x, 0.0f, local.z)),
              rig.FindState("Dog")->distance * std::cos(glm::radians(rig.FindState("Dog")->defaultPitch)), 0.3f);
  EXPECT_LT(local.z, 0.0f);
  EXPECT_NEAR(local.x, 0.0f, 0.1f);
}

TEST_F(ThirdPersonCameraTest, StatesBlendByNameAndUnknownNamesAreRefused) {
  ThirdPersonController& robot = MakeCharacter();
  ThirdPersonCamera& rig = MakeRig(robot);
  Run(0.5);
  float far = rig.currentDistance();
  EXPECT_TRUE(rig.SetCameraState("RobotRight"));
  // A refused name must leave the chosen state alone, which the next line confirms. The 1.5 s
  // after that gives the blend time to finish.
  EXPECT_FALSE(rig.SetCameraState("NoSuchState"));
  EXPECT_EQ(rig.currentStateName(), "RobotRight");
  Run(1.5);
  EXPECT_NEAR(rig.currentDistance(), rig.FindState("RobotRight")->distance, 0.1f);
  EXPECT_LT(rig.currentDistance(), far);
  // Over the right shoulder: the camera sits to the right of the character's line.
  Vec3 local = robot.transform().InverseTransformPoint(rig.transform().position());
  EXPECT_GT(local.x, 0.5f);
  EXPECT_TRUE(rig.SetCameraState("Dog"));
}

TEST_F(ThirdPersonCameraTest, PullsInFrontOfAWallBehindTheCharacter) {
  Block("Wall", Vec3(0.0f, 3.0f, -3.0f), Vec3(20.0f, 6.0f, 1.0f));  // near face at z = -2.5
  ThirdPersonController& robot = MakeCharacter();
  ThirdPersonCamera& rig = MakeRig(robot);
  Run(0.5);
  EXPECT_LT(rig.currentDistance(), 3.0f) << "with no minimum distance it pulls in all the way";
  // The robot stands 2.5 in front of the wall, so 3.2 does not fit level behind it. The rig can
  // keep that distance only by swinging upwards.
  rig.minDistance = 3.2f;
  Run(1.0);
  Vec3 cam = rig.transform().position();
  EXPECT_GT(cam.z, -2.5f);
  // In front of it, and risen to look down over the robot rather than pushed into its back.
  EXPECT_GT(rig.lift(), 10.0f);
  EXPECT_GE(rig.currentDistance(), rig.minDistance - 0.05f);
  // Orbiting the view never takes it below the ground.
  SetAxis("RightStickY", -1.0f);
  Run(2.0);
  EXPECT_GE(rig.transform().position().y, rig.groundClearance - 1e-3f);
}

TEST_F(ThirdPersonCameraTest, NeverEndsInsideTheWallsOfANarrowStreet) {
  // A street 2.4 wide between two blocks; the character stands with its back close to one wall,
  // facing the other, so the view it starts with lies inside the first; then it orbits and walks.
  struct Box {
    Vec3 center, size;
  };
  // Each wall is 4 thick and centred 3.2 from the middle, so the inner faces lie at x = -1.2 and
  // 1.2. The robot at x = -0.7 has half a unit behind it.
  const Box walls[] = {{Vec3(-3.2f, 4.0f, 0.0f), Vec3(4.0f, 8.0f, 40.0f)},
                       {Vec3(3.2f, 4.0f, 0.0f), Vec3(4.0f, 8.0f, 40.0f)}};
  for (const Box& w : walls) Block("Wall", w.center, w.size);
  ThirdPersonController& robot = MakeCharacter(Vec3(-0.7f, 0.0f, 0.0f));
  robot.transform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
  ThirdPersonCamera& rig = MakeRig(robot);
  rig.ReInitialize();
  // A point is inside when it is nearer to the centre than half the size on all three axes; one
  // exactly on a face is outside. At x = -1.5, for example, the offset from the left wall's centre
  // is 1.7, less than 2.
  auto inside = [&](const Vec3& p) {
    for (const Box& w : walls) {
      Vec3 d = glm::abs(p - w.center);
      if (d.x < w.size.x * 0.5f && d.y < w.size.y * 0.5f && d.z < w.size.z * 0.5f) return true;
    }
    return false;
  };
  const std::pair<const char*, float> phases[] = {
      {"", 0.0f}, {"RightStickX", 0.6f}, {"RightStickY", -1.0f}, {"RightStickX", -1.0f}, {"Vertical", 1.0f}};
  for (const auto& [axis, value] : phases) {
    if (*axis) SetAxis(axis, value);
    for (int i = 0; i < 60; ++i) {
      engine.Frame(kFrame);
      ASSERT_FALSE(inside(rig.transform().position()))
          << "frame " << i << " of " << (*axis ? axis : "rest") << " at x " << rig.transform().position().x;
    }
    // Each axis returns to zero after its phase, so the movements are tested one after another and
    // do not add up.
    if (*axis) SetAxis(axis, 0.0f);
  }
}

TEST_F(ThirdPersonCameraTest, MouseTurnsTheViewWhileTheCursorIsCapturedOrTheOrbitKeyIsHeld) {
  struct Case {
    const char* note;
    bool captured;
    const char* orbitKey;
    bool holdRightButton;
    bool turns;
  } cases[] = {
      {"free pointer: it is the HUD's", false, "", true, false},
      {"captured: no button needed", true, "", false, true},
      {"free pointer, orbit key held", false, "Mouse1", true, true},
      {"free pointer, orbit key not held", false, "Mouse1", false, false},
  };
  ThirdPersonController& robot = MakeCharacter();
  ThirdPersonCamera& rig = MakeRig(robot);
  Run(0.2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    rig.mouseOrbitKey = c.orbitKey;
    CursorCapture::SetWanted(c.captured);
    if (c.holdRightButton) Input::FeedMouseButton(1, true);
    // One frame lets the rig take in the new cursor and button state before the starting yaw is
    // read. The yaw carries over from case to case, so only the change is compared.
    Run(kFrame);
    float yaw = rig.yaw();
    SetAxis("Mouse X", 1.0f);
    Run(10 * kFrame);
    SetAxis("Mouse X", 0.0f);
    Input::FeedMouseButton(1, false);
    Run(kFrame);
    // Ten frames at axis value 1 should turn the view by ten times the sensitivity. DeltaAngle
    // keeps the comparison right when the yaw passes the wrap-around.
    EXPECT_NEAR(DeltaAngle(yaw, rig.yaw()), c.turns ? 10.0f * rig.mouseSensitivity : 0.0f, 0.5f);
  }
  // The capture request is static and would otherwise outlast the test.
  CursorCapture::SetWanted(false);
}

TEST_F(ThirdPersonCameraTest, InATightSpotItRisesToKeepItsDistanceRatherThanPushIntoTheRobot) {
  struct Case {
    const char* note;
    Vec3 centre, size;  // the box just behind the robot (none when the size is zero)
    bool rises;
  } cases[] = {
      {"an open street", Vec3(0.0f), Vec3(0.0f), false},
      {"a bench: the view passes over it", Vec3(0.0f, 0.45f, -1.6f), Vec3(3.0f, 0.9f, 0.8f), false},
      {"a hedge", Vec3(0.0f, 1.4f, -1.6f), Vec3(6.0f, 2.8f, 0.8f), true},
      {"a lamp post", Vec3(0.0f, 2.5f, -1.3f), Vec3(0.3f, 5.0f, 0.3f), true},
      {"a wall", Vec3(0.0f, 3.0f, -2.2f), Vec3(20.0f, 6.0f, 1.0f), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // A box of zero size stands for no box at all, so nothing is created for the open street.
    GameObject* box = glm::length(c.size) > 0.0f ? &Block("Behind", c.centre, c.size) : nullptr;
    ThirdPersonController& robot = MakeCharacter();
    ThirdPersonCamera& rig = MakeRig(robot);
    rig.minDistance = 3.2f;
    rig.ReInitialize();
    Run(1.0);
    const ThirdPersonCameraState& s = *rig.FindState("RobotInitial");
    Vec3 cam = rig.transform().position();
    // If the state's own distance is shorter than the minimum, that shorter distance is the one to
    // keep.
    EXPECT_GE(rig.currentDistance(), std::min(rig.minDistance, s.distance) - 0.05f);
    if (c.rises) {
      EXPECT_GT(rig.lift(), 0.0f);
    } else {
      EXPECT_EQ(rig.lift(), 0.0f) << "nothing to rise over";
      EXPECT_NEAR(rig.currentDistance(), s.distance, 0.05f);
    }
    if (box) {
      Vec3 d = glm::abs(cam - c.centre);
      EXPECT_FALSE(d.x < c.size.x * 0.5f && d.y < c.size.y * 0.5f && d.z < c.size.z * 0.5f) << "inside it";
      engine.DestroyImmediate(box);
    }
    // A dot product of 0.9 puts the robot within about 26 degrees of the view's centre line, so
    // rising must also tilt the camera down.
    EXPECT_GT(glm::dot(rig.transform().forward(), glm::normalize(robot.transform().position() - cam)), 0.9f)
        << "the robot in view";
    // Every case builds its own scene, so all of it goes at once; a leftover robot or box would
    // stand in the next camera's way.
    engine.DestroyImmediate(&rig.gameObject());
    engine.DestroyImmediate(&robot.gameObject());
  }
}

}  // namespace
}  // namespace mech::test
