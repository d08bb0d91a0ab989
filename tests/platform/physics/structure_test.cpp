/*
 * Changes the make-up of the physics world while it runs and checks that simulation and queries
 * follow. The tests switch layer pairs off, add and remove bodies, reparent and move colliders,
 * and set fields through the type bindings. Most build a small scene, let frames pass so that
 * contacts and poses are established, make one change, then step again and look at positions,
 * query hits or the world's counters. Some changes are checked before any further step, others
 * only after one, and that difference is part of what is tested.
 */
#include <gmock/gmock.h>

#include <functional>

#include "physics_fixture.h"
#include "platform/core/binding_json.h"

namespace mech::test {
namespace {

struct MatrixCase {
  const char* name;
  bool ignore;
};

class LayerMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<MatrixCase> {};

// Both balls drop from y = 1 onto ground whose top is at 0, so a ball of radius 0.25 that lands
// rests at y = 0.25. Ninety frames are 1.5 s, long enough for an ignored ball to fall far below
// -2.
TEST_P(LayerMatrixTest, IgnoredLayersPassThroughEachOtherSilently) {
  Physics::IgnoreLayerCollision(8, 9, GetParam().ignore);
  // Asked with the layers swapped, since a pair has no order.
  EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), GetParam().ignore);
  GameObject& ground = StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  ground.SetLayer(9);
  auto& groundLog = ground.AddComponent<ContactLog>();
  GameObject& ball = Ball("Ball", Vec3(0, 1, 0));
  ball.SetLayer(8);
  // A second ball on a layer that still collides: the matrix is per pair of layers.
  GameObject& other = Ball("Other", Vec3(3, 1, 0));
  other.SetLayer(10);
  Frames(90);
  EXPECT_NEAR(other.transform().position().y, 0.25f, 0.05f);
  if (GetParam().ignore) {
    EXPECT_LT(ball.transform().position().y, -2.0f);
    // An exact match: the ignored ball must leave no callback at all, and the landing of the other
    // is logged once.
    EXPECT_THAT(groundLog.log, ::testing::ElementsAre("Collision:Other"));
  } else {
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.05f);
    // Both balls start at the same height and may land in the same step, so the order of the two
    // entries is left open.
    EXPECT_THAT(groundLog.log, ::testing::UnorderedElementsAre("Collision:Ball", "Collision:Other"));
  }
}

INSTANTIATE_TEST_SUITE_P(Matrix, LayerMatrixTest,
                         ::testing::Values(MatrixCase{"Ignored", true}, MatrixCase{"Default", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ball starts in contact and stays there for half a second. The change of the matrix must
// therefore end a contact that already exists, not just stop new ones from forming.
TEST_F(PhysicsTest, LayerMatrixChangeAppliesToPairsAlreadyTouching) {
  GameObject& ground = StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  ground.SetLayer(9);
  GameObject& ball = Ball("Ball", Vec3(0, 0.25f, 0));
  ball.SetLayer(8);
  Frames(30);
  ASSERT_NEAR(ball.transform().position().y, 0.25f, 0.05f);
  Physics::IgnoreLayerCollision(8, 9);
  Frames(30);
  EXPECT_LT(ball.transform().position().y, -0.5f);
}

TEST_F(PhysicsTest, BodyAddedAndRemovedAtRunTimeTakesAndReleasesItsColliders) {
  GameObject& crate = StaticBox("Crate", Vec3(0, 5, 0), Vec3(1.0f));
  Frames(10);
  EXPECT_EQ(crate.transform().position().y, 5.0f);  // static: stays up
  auto& rb = crate.AddComponent<Rigidbody>();
  // Checked before any frame: the collider that was static belongs to the new body at once.
  EXPECT_EQ(crate.GetComponent<Collider>()->attachedRigidbody(), &rb);
  Frames(30);
  float y = crate.transform().position().y;
  // Half a second of free fall is about 1.2, which takes the crate from 5 to roughly 3.8.
  EXPECT_LT(y, 4.0f);
  engine.Destroy(&rb);
  Frames(1);
  // Read again after the frame that carries out the destroy, because the crate may still move up
  // to then. From here on the height must be exactly the same.
  y = crate.transform().position().y;
  Frames(30);
  EXPECT_EQ(crate.transform().position().y, y);  // static again
  EXPECT_EQ(crate.GetComponent<Collider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(world.stats().rigidBodies, 0u);
  // The collider outlives its body and goes back to being one static collision object.
  EXPECT_EQ(world.stats().collisionObjects, 1u);
}

// Counts everything the world holds before and after a thousand short-lived bodies. Each has a box
// and a child sphere, so it touches the ground, sits in the trigger zone and owns two colliders
// when it is taken out.
TEST_F(PhysicsTest, ThousandAddRemoveCyclesLeaveNothingBehind) {
  StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
  StaticBox("Zone", Vec3(0, 1, 0), Vec3(50, 2, 50), true);
  Frames(2);
  // Taken after two frames, so that whatever Ground and Zone cause by themselves is already in the
  // baseline.
  PhysicsWorld::Stats before = world.stats();
  std::vector<Ref<GameObject>> alive;
  for (int cycle = 0; cycle < 1000; cycle++) {
    GameObject& go = engine.CreateObject("Body" + std::to_string(cycle));
    // Ten places from x = -9 to 9, 2 apart. The box is 1 wide, so neighbours in the row start
    // clear of each other; its bottom is at 0.1, just above the ground.
    go.transform().SetPosition(Vec3(static_cast<float>(cycle % 10) * 2.0f - 9.0f, 0.6f, 0));
    go.AddComponent<BoxCollider>(Vec3(1.0f));
    go.AddComponent<Rigidbody>();
    GameObject& child = engine.CreateObject("Part", &go.transform());
    child.transform().SetLocalPosition(Vec3(0, 0.6f, 0));
    child.AddComponent<SphereCollider>(0.3f);
    alive.emplace_back(&go);
    // Every way out, taken in turn, on bodies a few cycles old so that they touch things first.
    if (alive.size() > 5) {
      // The raw pointer is taken before the entry is erased. Dropping the Ref does not destroy the
      // object, which is still used below.
      GameObject* old = alive.front().get();
      alive.erase(alive.begin());
      // The first removal comes in cycle 5 and takes body 0, so each body removed here has lived
      // through five frames. The 995 removals give each way 199 turns.
      switch (cycle % 5) {
        case 0:
          engine.Destroy(old);
          break;
        case 1:
          engine.DestroyImmediate(old);
          break;
        // The body and then its owner are destroyed within the same frame, so the second destroy
        // meets a rigidbody that is already on its way out.
        case 2:
          engine.Destroy(old->GetComponent<Rigidbody>());
          engine.Destroy(old);
          break;
        // Leaves and re-enters the world without a step in between, then is destroyed with its
        // root collider already switched off.
        case 3:
          old->SetActive(false);
          old->SetActive(true);
          old->GetComponent<Collider>()->SetEnabled(false);
          engine.Destroy(old);
          break;
        // Changes the kind of body and takes a part out of it just before the rest is destroyed.
        // The part must survive without pointing at the old body.
        case 4: {
          old->GetComponent<Rigidbody>()->SetIsKinematic(true);
          Transform* part = old->transform().GetChild(0);
          part->SetParent(nullptr);  // the part leaves the body and becomes a static collider
          engine.Destroy(old);
          break;
        }
      }
    }
    Frames(1);
  }
  // The detached parts of case 4 are static colliders of their own now; take them out too.
  for (auto& r : alive)
    if (r) engine.Destroy(r.get());
  // Loops over a copy, since destroying objects can change the engine's list of roots. Parts still
  // attached to a body are not roots and go with their parent.
  for (GameObject* g : std::vector<GameObject*>(engine.roots().begin(), engine.roots().end()))
    if (g->name() == "Part") engine.Destroy(g);
  Frames(2);
  PhysicsWorld::Stats after = world.stats();
  EXPECT_EQ(after.collisionObjects, before.collisionObjects);
  EXPECT_EQ(after.rigidBodies, before.rigidBodies);
  EXPECT_EQ(after.shapes, before.shapes);
  EXPECT_EQ(after.colliders, before.colliders);
  // Pairs and manifolds are compared as well, because contacts of removed bodies could remain even
  // when the objects themselves are gone.
  EXPECT_EQ(after.trackedPairs, before.trackedPairs);
  EXPECT_EQ(after.manifolds, before.manifolds);
  // Ground and Zone are the two objects left.
  EXPECT_EQ(engine.objectCount(), 2u);
}

}  // namespace
}  // namespace mech::test

namespace mech::test {
namespace {

// The platform's top is at 0.1 and the crate's half height is 0.5, so the crate starts exactly at
// rest at y = 0.6.
TEST_F(PhysicsTest, StaticColliderMovedByCodeIsThereAfterTheNextStepAndWakesWhatRestedOnIt) {
  GameObject& platform = StaticBox("Platform", Vec3(0, 0, 0), Vec3(2, 0.2f, 2));
  GameObject& crate = engine.CreateObject("Crate");
  crate.transform().SetPosition(Vec3(0, 0.6f, 0));
  crate.AddComponent<BoxCollider>(Vec3(1.0f));
  auto& rb = crate.AddComponent<Rigidbody>();
  Frames(240);  // long enough to fall asleep
  // Without this the test could pass for a crate that was awake anyway. A sleeping body has to be
  // woken by the platform leaving.
  ASSERT_TRUE(rb.IsSleeping());
  ASSERT_NEAR(crate.transform().position().y, 0.6f, 0.02f);
  platform.transform().SetPosition(Vec3(10, 0, 0));
  Frames(2);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vec3(10, 5, 0), Vec3(0, -1, 0), 10.0f, kAllLayers, &hit));
  EXPECT_EQ(hit.collider, platform.GetComponent<Collider>());
  Frames(30);
  // Nothing is left under the crate, so about half a second of falling takes it from 0.6 to below
  // 0.
  EXPECT_LT(crate.transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, BoundFieldsAndOperationsReachTheSimulation) {
  GameObject& ball = Ball("Ball", Vec3(0, 0, 0), 0.5f, false);
  // Held as a plain Component so that the calls below go through the type's bindings and not
  // through Rigidbody's own methods.
  Component& rb = *ball.GetComponent<Rigidbody>();
  const TypeInfo& type = rb.Type();
  const OpBinding* addForce = type.FindOp("AddForce");
  ASSERT_NE(addForce, nullptr);
  // A vector is passed as an array of three numbers and the force mode by its name. A velocity
  // change of 3 on a ball at rest must read back as 3 before any step.
  addForce->call(rb, Json::array({Json::array({0, 3, 0}), "VelocityChange"}));
  EXPECT_EQ(type.FindField("velocity")->get(rb), Json::array({0.0f, 3.0f, 0.0f}));
  type.FindField("isKinematic")->set(rb, true);
  EXPECT_TRUE(ball.GetComponent<Rigidbody>()->isKinematic());
  Component& collider = *ball.GetComponent<Collider>();
  collider.Type().FindField("radius")->set(collider, 2.0f);
  // The probe covers x from 1.85 to 1.95, outside the old radius of 0.5 and inside the new one of
  // 2.
  EXPECT_EQ(world.OverlapSphere(Vec3(1.9f, 0, 0), 0.05f).size(), 1u);  // the shape grew at once
  collider.Type().FindField("enabled")->set(collider, false);
  EXPECT_TRUE(world.OverlapSphere(Vec3(0.0f), 1.0f).empty());
}

}  // namespace
}  // namespace mech::test

namespace mech::test {
namespace {

TEST_F(PhysicsTest, ReparentedColliderJoinsAndLeavesABodyAtTheNextStep) {
  GameObject& robot = Ball("Robot", Vec3(0, 10, 0), 0.5f, false);
  GameObject& car = StaticBox("Car", Vec3(0, 10, 3), Vec3(1.0f));
  auto* rb = robot.GetComponent<Rigidbody>();
  auto* carCollider = car.GetComponent<Collider>();
  car.transform().SetParent(&robot.transform());
  // Steps the world directly instead of running frames, which gives exact control over the
  // simulated time. The new parent is taken up in this step.
  world.Simulate(0.02f);
  EXPECT_EQ(carCollider->attachedRigidbody(), rb);
  // Carried: it moves with the body.
  rb->SetVelocity(Vec3(2, 0, 0));
  // Fifty steps of 0.02 s are 1 s, so a speed of 2 carries the car from x = 0 to 2.
  for (int i = 0; i < 50; i++) world.Simulate(0.02f);
  EXPECT_NEAR(car.transform().position().x, 2.0f, 0.02f);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vec3(2, 20, 3), Vec3(0, -1, 0), 20.0f, kAllLayers, &hit));
  EXPECT_EQ(hit.collider, carCollider);
  EXPECT_EQ(hit.rigidbody, rb);

  car.transform().SetParent(nullptr);
  world.Simulate(0.02f);
  EXPECT_EQ(carCollider->attachedRigidbody(), nullptr);
  for (int i = 0; i < 50; i++) world.Simulate(0.02f);
  EXPECT_NEAR(car.transform().position().x, 2.0f, 0.03f);  // left behind, static
  // The robot keeps its speed for about another second and ends near x = 4, which shows that the
  // car was let go and the robot did not merely stop.
  EXPECT_GT(robot.transform().position().x, 3.5f);
}

// A collider whose pose is changed from above (a parent, a grandparent) or by its own local
// values must be found at its new place after the next step, whether static or part of a body.
struct MovedColliderCase {
  const char* name;
  bool onBody;  // the collider's holder is a kinematic body, so the collider is a compound part
  std::function<void(Transform& holder, Transform& arm, Transform& box)> move;
};

class MovedColliderTest : public PhysicsTest, public ::testing::WithParamInterface<MovedColliderCase> {};

// Builds the chain Holder, Arm, Box with all three at the origin, applies one move and compares
// rays with the pose the transform reports.
TEST_P(MovedColliderTest, RaysFindTheColliderWhereItWasMoved) {
  GameObject& holder = engine.CreateObject("Holder");
  // Kinematic, so that gravity does not move the holder and the case's own move is the sole cause
  // of a new pose.
  if (GetParam().onBody) holder.AddComponent<Rigidbody>().SetIsKinematic(true);
  GameObject& arm = engine.CreateObject("Arm", &holder.transform());
  GameObject& box = engine.CreateObject("Box", &arm.transform());
  box.AddComponent<BoxCollider>(Vec3(1.0f));
  Frames(2);  // settled: every cached pose is in use
  ASSERT_TRUE(world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f, kAllLayers, nullptr));
  GetParam().move(holder.transform(), arm.transform(), box.transform());
  Frames(1);
  Vec3 at = box.transform().position();
  // The box reaches 0.5 from its centre, so more than 3 away it cannot be hit by the ray at the
  // origin.
  ASSERT_GT(glm::length(Vec3(at.x, 0, at.z)), 3.0f) << "the case must move the box off the old ray";
  RaycastHit hit;
  EXPECT_TRUE(world.Raycast(Vec3(at.x, 10, at.z), Vec3(0, -1, 0), 20.0f, kAllLayers, &hit));
  EXPECT_EQ(hit.collider, box.GetComponent<Collider>());
  EXPECT_FALSE(world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f, kAllLayers, nullptr))
      << "still found at its old place";
}

INSTANTIATE_TEST_SUITE_P(Moves, MovedColliderTest,
                         ::testing::Values(MovedColliderCase{"StaticByGrandparent", false,
                                                             [](Transform& h, Transform&, Transform&) {
                                                               h.SetPosition({5, 0, 0});
                                                             }},
                                           MovedColliderCase{"StaticByParentTurn", false,
                                                             [](Transform&, Transform& a, Transform& b) {
                                                               b.SetLocalPosition({0, 0, 6});
                                                               // A quarter turn of the arm swings the box from (0,
                                                               // 0, 6) to (6, 0, 0), though the box's own local
                                                               // values do not change in this call.
                                                               a.SetLocalEulerAngles({0, 90, 0});
                                                             }},
                                           MovedColliderCase{"StaticByOwnLocal", false,
                                                             [](Transform&, Transform&, Transform& b) {
                                                               b.SetLocalPosition({0, 0, -4});
                                                             }},
                                           MovedColliderCase{"StaticByReparent", false,
                                                             [](Transform& h, Transform&, Transform& b) {
                                                               GameObject& away = Engine::Get().CreateObject("Away");
                                                               away.transform().SetPosition({-6, 0, 0});
                                                               // With false the box keeps its local pose, which is
                                                               // zero, and so jumps to Away's place at x = -6.
                                                               // Keeping the world pose would leave it on the old
                                                               // ray.
                                                               b.SetParent(&away.transform(), false);
                                                               h.SetPosition({0, 0, 0});
                                                             }},
                                           MovedColliderCase{"BodyPartByParent", true,
                                                             [](Transform&, Transform& a, Transform&) {
                                                               // The body itself stays put. What changes is the
                                                               // part's offset within the compound, through a
                                                               // transform that has no collider.
                                                               a.SetLocalPosition({0, 0, 5});
                                                             }},
                                           MovedColliderCase{"BodyPartByOwnLocal", true,
                                                             [](Transform&, Transform&, Transform& b) {
                                                               b.SetLocalPosition({-5, 0, 0});
                                                             }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mech::test
