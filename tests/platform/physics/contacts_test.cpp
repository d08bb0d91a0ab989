/*
 * Checks which contact callbacks reach the objects on each side of a touching pair, in what order
 * and with what data. ContactLog behaviours write down each callback as text such as "Enter:Ball";
 * tests compare either the raw log or Runs(), which folds repeated entries into one. Triggers are
 * expected to give Enter, Stay and Exit, solid contacts a single Collision entry. Other tests
 * remove a collider in mid-contact, from outside or from inside a callback, and then look at the
 * world's counters for leftovers.
 */
#include <gmock/gmock.h>

#include "physics_fixture.h"

namespace mech::test {
namespace {

using ::testing::ElementsAre;

TEST_F(PhysicsTest, BodyFallingThroughTriggerEntersStaysThenExitsOnBothSides) {
  GameObject& zone = StaticBox("Zone", Vec3(0, 5, 0), Vec3(4, 1, 4), true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  GameObject& ball = Ball("Ball", Vec3(0, 8, 0));
  auto& ballLog = ball.AddComponent<ContactLog>();
  // Two and a half seconds, far longer than the fall through the zone needs, so a late or repeated
  // callback would show up in the logs.
  Frames(150);
  ASSERT_LT(ball.transform().position().y, 3.0f) << "the ball should have fallen through the zone";
  EXPECT_THAT(zoneLog.Runs(), ElementsAre("Enter:Ball", "Stay:Ball", "Exit:Ball"));
  EXPECT_THAT(ballLog.Runs(), ElementsAre("Enter:Zone", "Stay:Zone", "Exit:Zone"));
  // A 0.5 m ball crossing a 1 m zone at about 8 m/s is inside for a few steps, not one or all.
  auto stays = std::count(zoneLog.log.begin(), zoneLog.log.end(), "Stay:Ball");
  // Counted in the raw log, since Runs() hides repeats. The ball overlaps the zone while its
  // centre goes from 5.75 to 4.25, which takes about 0.2 s, or some ten steps of 0.02 s.
  EXPECT_GE(stays, 2);
  EXPECT_LE(stays, 20);
  // An ended overlap must also be forgotten: a pair left behind here could send a further Exit
  // later.
  EXPECT_EQ(world.stats().trackedPairs, 0u);
}

// Ways for a collider inside a trigger to stop being there without moving.
struct LeaveCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the list below capture nothing.
  void (*leave)(Engine&, GameObject& ball);
  bool ballHearsExit;  // the ball's own behaviours are still running afterwards
};

class TriggerLeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeaveTest, ExitIsDeliveredAndNothingAfter) {
  GameObject& zone = StaticBox("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  // Without gravity the ball stays at the zone's centre, so the overlap can end only through the
  // leave function.
  GameObject& ball = Ball("Ball", Vec3(0, 0, 0), 0.25f, false);
  auto& ballLog = ball.AddComponent<ContactLog>();
  // Some cases destroy the ball and its log with it. The plain reference would then dangle, while
  // the Ref can be tested before use.
  Ref<ContactLog> ballLogRef(ballLog);
  Frames(5);
  // The overlap has to be established first, otherwise there would be no Exit to wait for.
  ASSERT_THAT(zoneLog.Runs(), ElementsAre("Enter:Ball", "Stay:Ball"));
  GetParam().leave(engine, ball);
  // Gives a queued Destroy time to happen and shows that neither a second Exit nor another Stay
  // follows.
  Frames(10);
  EXPECT_THAT(zoneLog.Runs(), ElementsAre("Enter:Ball", "Stay:Ball", "Exit:Ball"));
  // Where the ball was deactivated or destroyed its log may be gone, so only the zone's side is
  // checked.
  if (GetParam().ballHearsExit) {
    ASSERT_TRUE(ballLogRef);
    EXPECT_THAT(ballLogRef->Runs(), ElementsAre("Enter:Zone", "Stay:Zone", "Exit:Zone"));
  }
  EXPECT_EQ(world.stats().trackedPairs, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerLeaveTest,
    ::testing::Values(
        LeaveCase{"ColliderDisabled", [](Engine&, GameObject& b) { b.GetComponent<Collider>()->SetEnabled(false); },
                  true},
        LeaveCase{"ObjectDeactivated", [](Engine&, GameObject& b) { b.SetActive(false); }, false},
        LeaveCase{"ObjectDestroyed", [](Engine& e, GameObject& b) { e.Destroy(&b); }, false},
        LeaveCase{"ObjectDestroyedAtOnce", [](Engine& e, GameObject& b) { e.DestroyImmediate(&b); }, false},
        LeaveCase{"ColliderDestroyed", [](Engine& e, GameObject& b) { e.Destroy(b.GetComponent<Collider>()); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every kind of mover must be seen by a static trigger: the player's form is kinematic at times.
struct MoverCase {
  // The three cases reach the same end by different routes: a velocity, a transform set by code,
  // and MovePosition.
  const char* name;
  bool kinematic;
  void (*move)(Rigidbody&, float x);  // called each step with where the mover should be
};

class TriggerMoverTest : public PhysicsTest, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(TriggerMoverTest, StaticTriggerSeesTheMoverPassThrough) {
  GameObject& pickup = StaticBox("Pickup", Vec3(0, 0, 0), Vec3(1, 1, 1), true);
  auto& pickupLog = pickup.AddComponent<ContactLog>();
  GameObject& mover = Ball("Mover", Vec3(-3, 0, 0), 0.25f, false);
  auto* rb = mover.GetComponent<Rigidbody>();
  rb->SetIsKinematic(GetParam().kinematic);
  for (int i = 1; i <= 60; i++) {
    // Goes from -3 to 3 in steps of 0.1 m. At 0.02 s a step that is 5 m/s, the velocity the
    // Dynamic case sets, so all three movers end at the same place. They overlap the pickup while
    // x is within 0.75 of its centre, for about 15 steps.
    GetParam().move(*rb, -3.0f + 0.1f * static_cast<float>(i));
    // Stepping the world directly pairs each move with exactly one step; whole frames could run
    // none or two.
    world.Simulate(0.02f);
  }
  EXPECT_NEAR(mover.transform().position().x, 3.0f, 0.05f);
  EXPECT_THAT(pickupLog.Runs(), ElementsAre("Enter:Mover", "Stay:Mover", "Exit:Mover"));
}

INSTANTIATE_TEST_SUITE_P(
    Movers, TriggerMoverTest,
    ::testing::Values(MoverCase{"Dynamic", false, [](Rigidbody& rb, float) { rb.SetVelocity(Vec3(5, 0, 0)); }},
                      MoverCase{"KinematicByTransform", true,
                                [](Rigidbody& rb, float x) { rb.transform().SetPosition(Vec3(x, 0, 0)); }},
                      MoverCase{"KinematicByMovePosition", true,
                                [](Rigidbody& rb, float x) { rb.MovePosition(Vec3(x, 0, 0)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SolidContactEntersOnceWithNormalVelocityAndPoint) {
  GameObject& ground = StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  auto& groundLog = ground.AddComponent<ContactLog>();
  GameObject& ball = Ball("Ball", Vec3(1, 2, 0), 0.5f);
  auto& ballLog = ball.AddComponent<ContactLog>();
  Frames(120);  // falls, lands, comes to rest
  // Compares the raw log instead of Runs(), so a second entry caused by a small bounce or by
  // resting on the ground would fail.
  ASSERT_THAT(ballLog.log, ElementsAre("Collision:Ground"));
  ASSERT_THAT(groundLog.log, ElementsAre("Collision:Ball"));
  const Collision& onBall = ballLog.collisions[0];
  EXPECT_EQ(onBall.collider, ground.GetComponent<Collider>());
  // The ground has a collider but no Rigidbody, so the ball's side gets null here and code
  // handling collisions has to expect it.
  EXPECT_EQ(onBall.rigidbody, nullptr);
  ASSERT_GE(onBall.contactCount(), 1);
  EXPECT_GT(onBall.GetContact(0).normal.y, 0.9f);  // pushes the ball up
  EXPECT_NEAR(onBall.GetContact(0).point.y, 0.0f, 0.1f);
  EXPECT_NEAR(onBall.GetContact(0).point.x, 1.0f, 0.1f);
  // About 1.5 m of fall: some 5 m/s downwards, relative to the ground.
  EXPECT_LT(onBall.relativeVelocity.y, -4.0f);
  // The same contact seen from the other side: the other body is now the ball, and both the normal
  // and the relative velocity change sign.
  const Collision& onGround = groundLog.collisions[0];
  EXPECT_EQ(onGround.rigidbody, ball.GetComponent<Rigidbody>());
  EXPECT_LT(onGround.GetContact(0).normal.y, -0.9f);
  EXPECT_GT(onGround.relativeVelocity.y, 4.0f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

// The collision pools hold a thousand or so contacts; a crowd past them must still land, and each
// body must still hear of its own contact.
TEST_F(PhysicsTest, MoreTouchingPairsThanThePoolsHoldStillCollide) {
  // Makes 45 x 45 = 2025 balls, each with its own pair with the ground. They are 1 m apart and 0.5
  // m wide, so they do not touch each other, and the outermost, at 22, are well inside the
  // ground's edge at 40.
  StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(80, 1, 80));
  std::vector<GameObject*> balls;
  for (int x = 0; x < 45; x++)
    for (int z = 0; z < 45; z++) balls.push_back(&Ball("Ball", Vec3(x - 22.0f, 0.4f, z - 22.0f), 0.25f));
  std::vector<ContactLog*> logs;
  for (GameObject* b : balls) logs.push_back(&b->AddComponent<ContactLog>());
  // All balls fall the same 0.15 m and so land at about the same moment, which makes their
  // contacts start together. One whose contact was dropped would be metres below the ground after
  // this second.
  Frames(60);
  for (size_t i = 0; i < balls.size(); i++) {
    ASSERT_NEAR(balls[i]->transform().position().y, 0.25f, 0.05f) << "ball " << i;
    ASSERT_THAT(logs[i]->log, ElementsAre("Collision:Ground")) << "ball " << i;
  }
}

TEST_F(PhysicsTest, ContactsOfAChildColliderReachTheBodyObject) {
  StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  GameObject& car = engine.CreateObject("Car");
  car.transform().SetPosition(Vec3(0, 2, 0));
  // The car object has no collider of its own; what this log receives must come through the
  // child's collider.
  auto& carLog = car.AddComponent<ContactLog>();
  car.AddComponent<Rigidbody>();
  GameObject& wheel = engine.CreateObject("Wheel", &car.transform());
  wheel.transform().SetLocalPosition(Vec3(0, -0.5f, 0));
  auto& wheelLog = wheel.AddComponent<ContactLog>();
  auto& wheelCollider = wheel.AddComponent<SphereCollider>(0.5f);
  // The wheel has no Rigidbody, so its collider belongs to the one on its parent.
  EXPECT_EQ(wheelCollider.attachedRigidbody(), car.GetComponent<Rigidbody>());
  Frames(120);
  EXPECT_THAT(carLog.log, ElementsAre("Collision:Ground"));
  EXPECT_THAT(wheelLog.log, ElementsAre("Collision:Ground"));
  // The child's collider carries the whole body: the wheel rests on the ground.
  EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.05f);
  // The wheel's centre rests one radius above the ground, at 0.5, and the car sits 0.5 above the
  // wheel.
  EXPECT_NEAR(car.transform().position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, ContactNamesThePartOfABodyThatTouched) {
  // The post's top is at height 0 and spans x from -1.5 to -0.5: it is under the foot at -1, while
  // the hand at 1 has nothing below it.
  StaticBox("Post", Vec3(-1, -0.5f, 0), Vec3(1, 1, 1));
  GameObject& robot = engine.CreateObject("Robot");
  robot.transform().SetPosition(Vec3(0, 1, 0));
  auto& robotLog = robot.AddComponent<ContactLog>();
  // The body is held up on one side only, so without frozen rotation it would tip off the post.
  robot.AddComponent<Rigidbody>().SetFreezeRotation(true);
  GameObject& hand = engine.CreateObject("Hand", &robot.transform());
  hand.transform().SetLocalPosition(Vec3(1, 0, 0));
  auto& handLog = hand.AddComponent<ContactLog>();
  hand.AddComponent<SphereCollider>(0.3f);
  GameObject& foot = engine.CreateObject("Foot", &robot.transform());
  foot.transform().SetLocalPosition(Vec3(-1, 0, 0));
  auto& footLog = foot.AddComponent<ContactLog>();
  auto& footCollider = foot.AddComponent<SphereCollider>(0.3f);
  Frames(60);
  EXPECT_NEAR(foot.transform().position().y, 0.3f, 0.05f);  // the foot carries the body on the post
  EXPECT_TRUE(handLog.log.empty());
  ASSERT_THAT(footLog.log, ElementsAre("Collision:Post"));
  ASSERT_THAT(robotLog.log, ElementsAre("Collision:Post"));
  // The body's own log is told of the contact too, and thisCollider is how it can tell the foot
  // from the hand.
  EXPECT_EQ(robotLog.collisions[0].GetContact(0).thisCollider, &footCollider);
  EXPECT_NEAR(robotLog.collisions[0].GetContact(0).point.x, -1.0f, 0.05f);
}

// Destroys or hides whatever touches it, from inside the callback.
class Crusher : public Behaviour {
  MECH_COMPONENT(Crusher, Behaviour)
 public:
  enum class How { Destroy, DestroyImmediate, Deactivate };
  explicit Crusher(How how) : how_(how) { SetThinks(false); }
  // Both kinds of contact end in Crush, so one class serves the trigger and the solid cases.
  void OnTriggerEnter(Collider& c) override { Crush(c.gameObject()); }
  void OnCollisionEnter(const Collision& c) override { Crush(*c.gameObject); }
  int crushed = 0;

 private:
  // Counts before acting, and does not use the victim afterwards: DestroyImmediate takes it away
  // while the callback that reported it is still running.
  void Crush(GameObject& go) {
    crushed++;
    switch (how_) {
      case How::Destroy:
        go.engine().Destroy(&go);
        break;
      case How::DestroyImmediate:
        go.engine().DestroyImmediate(&go);
        break;
      case How::Deactivate:
        go.SetActive(false);
        break;
    }
  }
  How how_;
};

struct CrushCase {
  const char* name;
  Crusher::How how;
  bool trigger;
};

class CrushTest : public PhysicsTest, public ::testing::WithParamInterface<CrushCase> {};

TEST_P(CrushTest, VictimHearsNothingAndTheWorldGoesOn) {
  GameObject& press = StaticBox("Press", Vec3(0, 0, 0), Vec3(10, 1, 10), GetParam().trigger);
  auto& crusher = press.AddComponent<Crusher>(GetParam().how);
  // Two victims arriving in the same step: the first callback's destruction must not disturb the
  // delivery of the second.
  GameObject& a = Ball("A", Vec3(-1, 1.5f, 0));
  GameObject& b = Ball("B", Vec3(1, 1.5f, 0));
  // Held as Refs because the victims' logs can disappear along with them during the loop.
  Ref<ContactLog> logA(a.AddComponent<ContactLog>()), logB(b.AddComponent<ContactLog>());
  StaticBox("Floor", Vec3(0, -10, 0), Vec3(50, 1, 50));  // catches nothing, but keeps pairs busy
  for (int i = 0; i < 60; i++) {
    // Looks after every single frame, since a log that wrongly received an entry could be
    // destroyed soon after and a check at the end would miss it.
    Frames(1);
    if (logA) {
      EXPECT_TRUE(logA->log.empty()) << logA->log.front();
    }
    if (logB) {
      EXPECT_TRUE(logB->log.empty()) << logB->log.front();
    }
  }
  // Both balls start at the same height and so arrive together; a count of 1 would mean that the
  // first removal lost the second callback, and more than 2 that a victim was reported again.
  EXPECT_EQ(crusher.crushed, 2);
  // Only the press and the floor remain. Deactivated victims must leave the physics world just as
  // destroyed ones do.
  EXPECT_EQ(world.stats().colliders, 2u);
  EXPECT_EQ(world.stats().rigidBodies, 0u);
  // And the world still works afterwards.
  Ball("C", Vec3(0, 1.5f, 0));
  Frames(60);
  // A third ball on the same press shows that contacts are still found and delivered after the
  // removals.
  EXPECT_EQ(crusher.crushed, 3);
}

// Each of the three ways to remove a victim is run once from a trigger callback and once from a
// solid one.
INSTANTIATE_TEST_SUITE_P(Ways, CrushTest,
                         ::testing::Values(CrushCase{"DestroyOnTrigger", Crusher::How::Destroy, true},
                                           CrushCase{"DestroyImmediateOnTrigger", Crusher::How::DestroyImmediate, true},
                                           CrushCase{"DeactivateOnTrigger", Crusher::How::Deactivate, true},
                                           CrushCase{"DestroyOnCollision", Crusher::How::Destroy, false},
                                           CrushCase{"DestroyImmediateOnCollision", Crusher::How::DestroyImmediate,
                                                     false},
                                           CrushCase{"DeactivateOnCollision", Crusher::How::Deactivate, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mech::test
