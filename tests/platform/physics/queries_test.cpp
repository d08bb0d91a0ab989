/*
 * Places boxes, spheres and meshes at known positions and compares what overlaps, rays, sphere
 * casts and particle sweeps report with distances worked out by hand. Most queries run without a
 * single frame first, so a collider must be findable as soon as it is added. Results are turned
 * into object names, which makes the expected order readable. The removal tests run one body over
 * several ways of taking a collider out, and compare the world's object count before and after.
 */
#include <gmock/gmock.h>

#include "physics_fixture.h"

namespace mech::test {
namespace {

using ::testing::ElementsAre;

// Keeps the order of the query result, because the matchers that use it check order as well as
// content.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (Collider* c : cs) out.push_back(c->name());
  return out;
}

class OverlapTest : public PhysicsTest {
 protected:
  // A 0.5 cube reaches 0.25 from its centre along each axis, so a post placed 3 away on an axis is
  // first touched at 2.75.
  GameObject& Post(const std::string& name, const Vec3& p, int layer, bool trigger = false) {
    GameObject& go = StaticBox(name, p, Vec3(0.5f), trigger);
    go.SetLayer(layer);
    return go;
  }
};

// Distances from the origin are Near9 1, Zone8 1.5, Mid8 2, both twins 2.5 and Far8 3. The posts
// are created in a different order, so a result in creation order would fail.
TEST_F(OverlapTest, SphereReturnsMaskedCollidersNearestFirstThenOlderFirst) {
  Post("Far8", Vec3(3, 0, 0), 8);
  Post("Near9", Vec3(0, 0, 1), 9);
  Post("Mid8", Vec3(0, 2, 0), 8);
  Post("TwinA8", Vec3(-2.5f, 0, 0), 8);  // same distance as TwinB: creation order decides
  Post("TwinB8", Vec3(0, 0, -2.5f), 8);
  Post("Outside8", Vec3(9, 0, 0), 8);
  Post("Zone8", Vec3(0, -1.5f, 0), 8, true);
  EXPECT_THAT(Names(world.OverlapSphere(Vec3(0.0f), 3.0f, LayerMask::GetMask({8}))),
              ElementsAre("Zone8", "Mid8", "TwinA8", "TwinB8", "Far8"));
  EXPECT_THAT(Names(world.OverlapSphere(Vec3(0.0f), 3.0f, LayerMask::GetMask({8}), QueryTriggers::Ignore)),
              ElementsAre("Mid8", "TwinA8", "TwinB8", "Far8"));
  // With no mask or trigger argument the query covers layer 9 as well as 8 and includes the
  // trigger Zone8.
  EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(0.0f), 3.0f)),
              ElementsAre("Near9", "Zone8", "Mid8", "TwinA8", "TwinB8", "Far8"));
  EXPECT_THAT(Names(world.OverlapSphere(Vec3(0.0f), 3.0f, LayerMask::GetMask({9, 10}))), ElementsAre("Near9"));
  // Touching counts: Far8's near face is at 2.75.
  EXPECT_THAT(Names(world.OverlapSphere(Vec3(0.0f), 2.76f, LayerMask::GetMask({8}), QueryTriggers::Ignore)),
              ElementsAre("Mid8", "TwinA8", "TwinB8", "Far8"));
  // A radius of 2.7 stops 0.05 short of Far8's face but still passes the twins' faces at 2.25.
  EXPECT_THAT(Names(world.OverlapSphere(Vec3(0.0f), 2.7f, LayerMask::GetMask({8}), QueryTriggers::Ignore)),
              ElementsAre("Mid8", "TwinA8", "TwinB8"));
}

// One body on the root owns two child colliders. Queries must name the child that was hit and
// filter by that child's layer, although both belong to the same rigidbody.
TEST_F(OverlapTest, EachPartOfABodyIsReportedOnItsOwnLayer) {
  GameObject& robot = engine.CreateObject("Robot");
  robot.AddComponent<Rigidbody>().SetUseGravity(false);
  GameObject& torso = engine.CreateObject("Torso", &robot.transform());
  torso.AddComponent<BoxCollider>(Vec3(1.0f));
  GameObject& head = engine.CreateObject("Head", &robot.transform());
  head.transform().SetLocalPosition(Vec3(0, 2, 0));
  head.AddComponent<SphereCollider>(0.3f);
  head.SetLayer(5);
  EXPECT_THAT(Names(world.OverlapSphere(Vec3(0, 2, 0), 0.5f)), ElementsAre("Head"));
  // The sphere spans y from -1 to 3 and takes in both parts. Their centres are both 1 away from
  // it, and Torso is the older one.
  EXPECT_THAT(Names(world.OverlapSphere(Vec3(0, 1, 0), 2.0f)), ElementsAre("Torso", "Head"));
  EXPECT_THAT(Names(world.OverlapSphere(Vec3(0, 1, 0), 2.0f, ~LayerMask::GetMask({5}))), ElementsAre("Torso"));
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f, LayerMask::GetMask({0}), &hit));
  EXPECT_EQ(hit.collider->name(), "Torso");  // the head above it is on a masked-out layer
  EXPECT_EQ(hit.rigidbody, robot.GetComponent<Rigidbody>());
}

// One way of taking a collider out of the world, with its undo. The members are plain function
// pointers, so the lambdas given for them must not capture anything.
struct RemovalCase {
  const char* name;
  void (*remove)(Engine&, GameObject&);
  void (*restore)(GameObject&);  // null when it cannot come back
};

class DisabledColliderTest : public PhysicsTest, public ::testing::WithParamInterface<RemovalCase> {};

// Post fills -0.5 to 0.5 on each axis. Crate is a ball of radius 0.5 at x = 3 without gravity, so
// it is still there after the frames.
TEST_P(DisabledColliderTest, IsNoLongerReportedByQueries) {
  GameObject& post = StaticBox("Post", Vec3(0, 0, 0), Vec3(1.0f));
  GameObject& crate = Ball("Crate", Vec3(3, 0, 0), 0.5f, false);
  Frames(2);
  ASSERT_EQ(world.OverlapSphere(Vec3(0.0f), 1.0f).size(), 1u);
  ASSERT_TRUE(world.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f, kAllLayers, nullptr));
  // Remembered so that a restore can be checked to bring back exactly as many collision objects,
  // with no duplicates.
  size_t objects = world.stats().collisionObjects;
  for (GameObject* g : {&post, &crate}) {
    GetParam().remove(engine, *g);
  }
  // Right away, not only after the next step: spawn points rely on it.
  EXPECT_TRUE(world.OverlapSphere(Vec3(0.0f), 1.0f).empty());
  EXPECT_TRUE(world.OverlapSphere(Vec3(3, 0, 0), 1.0f).empty());
  EXPECT_FALSE(world.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f, kAllLayers, nullptr));
  RaycastHit hit;
  // The sweep runs along x from -5 to 15 and would meet both objects, so one cast proves both are
  // gone.
  EXPECT_FALSE(world.SphereCast(Vec3(-5, 0, 0), 0.4f, Vec3(1, 0, 0), 20.0f, kAllLayers, &hit));
  // Stepping must not bring a removed collider back. The radius of 5 covers both old places.
  Frames(2);
  EXPECT_TRUE(world.OverlapSphere(Vec3(0.0f), 5.0f).empty());
  // Without a restore the two objects have been destroyed, so post and crate must not be used on
  // the other branch.
  if (GetParam().restore) {
    GetParam().restore(post);
    GetParam().restore(crate);
    EXPECT_EQ(world.OverlapSphere(Vec3(0.0f), 1.0f).size(), 1u);
    EXPECT_EQ(world.stats().collisionObjects, objects);
  } else {
    EXPECT_EQ(world.stats().collisionObjects, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DisabledColliderTest,
    ::testing::Values(
        RemovalCase{"Disabled", [](Engine&, GameObject& g) { g.GetComponent<Collider>()->SetEnabled(false); },
                    [](GameObject& g) { g.GetComponent<Collider>()->SetEnabled(true); }},
        RemovalCase{"Deactivated", [](Engine&, GameObject& g) { g.SetActive(false); },
                    [](GameObject& g) { g.SetActive(true); }},
        RemovalCase{"DestroyedAtOnce", [](Engine& e, GameObject& g) { e.DestroyImmediate(&g); }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Near faces along the ray are Zone at 1.5, Wall1 at 4.5 and Wall2 at 9.5.
TEST_F(PhysicsTest, RaycastReportsNearestHitAndRaycastAllEveryColliderInOrder) {
  StaticBox("Wall1", Vec3(0, 0, 5), Vec3(4, 4, 1));
  StaticBox("Wall2", Vec3(0, 0, 10), Vec3(4, 4, 1));
  StaticBox("Zone", Vec3(0, 0, 2), Vec3(4, 4, 1), true);
  RaycastHit hit;
  // The direction has length 2, yet the distance must come out as 4.5 world units, so it may not
  // be scaled by the direction's length.
  ASSERT_TRUE(world.Raycast(Vec3(0.5f, 0, 0), Vec3(0, 0, 2), 100.0f, kAllLayers, &hit, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->name(), "Wall1");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(glm::length(hit.point - Vec3(0.5f, 0, 4.5f)), 0.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_TRUE(world.Raycast(Vec3(0.5f, 0, 0), Vec3(0, 0, 1), 100.0f, kAllLayers, &hit, QueryTriggers::Collide));
  EXPECT_EQ(hit.collider->name(), "Zone");
  // A limit of 4 ends before Wall1's face at 4.5, and the nearer Zone is ignored as a trigger.
  EXPECT_FALSE(world.Raycast(Vec3(0.5f, 0, 0), Vec3(0, 0, 1), 4.0f, kAllLayers, &hit, QueryTriggers::Ignore));

  auto all = world.RaycastAll(Vec3(0.5f, 0, 0), Vec3(0, 0, 1), 100.0f);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->name(), "Zone");
  EXPECT_EQ(all[1].collider->name(), "Wall1");
  EXPECT_EQ(all[2].collider->name(), "Wall2");
  EXPECT_NEAR(all[2].distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsTest, SphereCastCatchesWhatAThinRayMisses) {
  StaticBox("Pole", Vec3(0, 0, 5), Vec3(0.2f, 4, 0.2f));
  StaticBox("Ground", Vec3(0, -3, 0), Vec3(40, 1, 40));
  Vec3 origin(0.4f, 0, 0);
  EXPECT_FALSE(world.Raycast(origin, Vec3(0, 0, 1), 20.0f, kAllLayers, nullptr));
  RaycastHit hit;
  ASSERT_TRUE(world.SphereCast(origin, 0.5f, Vec3(0, 0, 1), 20.0f, kAllLayers, &hit));
  EXPECT_EQ(hit.collider->name(), "Pole");
  EXPECT_GT(hit.distance, 4.0f);
  EXPECT_LT(hit.distance, 4.9f);
  EXPECT_FALSE(world.SphereCast(origin, 0.5f, Vec3(0, 0, 1), 3.0f, kAllLayers, &hit));
}

TEST_F(PhysicsTest, ParticleSweepHitsSolidsOnlyAndCollisionReachesBothSides) {
  GameObject& soldier = StaticBox("Soldier", Vec3(0, 0, 10), Vec3(1, 2, 1));
  auto& soldierLog = soldier.AddComponent<ContactLog>();
  StaticBox("Smoke", Vec3(0, 0, 5), Vec3(3, 3, 1), true);
  GameObject& gun = engine.CreateObject("Gun");
  auto& gunLog = gun.AddComponent<ContactLog>();

  // The sweep crosses the Smoke trigger at z = 4.5 and must go on to the soldier's face at 9.5.
  auto hit = world.ParticleSweep(Vec3(0.0f), Vec3(0, 0, 20), 0.05f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->gameObject(), &soldier);
  EXPECT_NEAR(hit->point.z, 9.5f, 0.01f);
  EXPECT_FALSE(world.ParticleSweep(Vec3(0.0f), Vec3(0, 0, 8), 0.05f).has_value());
  // Soldier is not on layer 3, so the mask alone rules it out. A radius of 0 is accepted too.
  EXPECT_FALSE(world.ParticleSweep(Vec3(0.0f), Vec3(0, 0, 20), 0.0f, LayerMask::GetMask({3})).has_value());

  // Gun has no collider, so delivery depends on the two objects alone. Each side is told about the
  // other.
  Physics::DeliverParticleCollision(gun, hit->collider->gameObject());
  EXPECT_THAT(gunLog.log, ElementsAre("Particle:Soldier"));
  EXPECT_THAT(soldierLog.log, ElementsAre("Particle:Gun"));
}

}  // namespace
}  // namespace mech::test

namespace mech::test {
namespace {

TEST_F(PhysicsTest, MeshCollidersAreFoundByQueriesAndCarryBodiesAsHulls) {
  GameObject& block = engine.CreateObject("Block");
  auto& mesh = block.AddComponent<MeshCollider>();
  mesh.AddBox(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));  // ground
  mesh.AddBox(Vec3(6, 2, 0), Vec3(2, 4, 2));        // a building on it
  // Each box adds 12 triangles, two for each of its six faces.
  EXPECT_EQ(mesh.triangleCount(), 24);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vec3(6, 10, 0), Vec3(0, -1, 0), 20.0f, kAllLayers, &hit));
  EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  // The roof is at y = 4. A sphere of radius 1.1 at y = 5 reaches down to 3.9 and touches it,
  // while at 5.5 it stops at 4.4.
  EXPECT_EQ(world.OverlapSphere(Vec3(6, 5, 0), 1.1f).size(), 1u);
  EXPECT_TRUE(world.OverlapSphere(Vec3(6, 5.5f, 0), 1.1f).empty());

  // The same kind of collider on a body: a convex hull that lands on the block's ground.
  GameObject& rock = engine.CreateObject("Rock");
  rock.transform().SetPosition(Vec3(-3, 3, 0));
  rock.AddComponent<MeshCollider>().AddBox(Vec3(0.0f), Vec3(1.0f));
  rock.AddComponent<Rigidbody>();
  Frames(120);
  EXPECT_NEAR(rock.transform().position().y, 0.5f, 0.1f);
  // The sphere's lowest point is 0.9, just under the resting rock's top at 1.0 and well clear of
  // the ground, so the one hit is the rock.
  EXPECT_EQ(world.OverlapSphere(Vec3(-3, 1.5f, 0), 0.6f).size(), 1u);
}

}  // namespace
}  // namespace mech::test
