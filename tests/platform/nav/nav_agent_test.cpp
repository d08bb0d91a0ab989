/*
 * Checks navigation agents walking over a baked surface: planning, braking, turning, warping,
 * crowd limits and the access by name. SetUp lays the ground, a test adds buildings if it needs
 * them, and Bake then turns the scene into the surface agents stand on. After that AddAgent places
 * an agent, SetDestination asks for a path, and frames move it. Agents added before a bake or far
 * from the surface are not placed and stay where they are. Assertions mostly compare positions in
 * the ground plane with small tolerances.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "platform/core/binding_json.h"
#include "platform/nav/nav_scene.h"

namespace mech {
namespace {

using namespace navtest;

class NavAgentTest : public ::testing::Test {
 protected:
  // Clearing the log lets a test count its own lines exactly. The ground is only scene geometry
  // until Bake runs, so tests can still add buildings before that.
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    AddGround(engine, 80);
  }
  void Bake() { ASSERT_TRUE(world.Bake().ok); }
  Engine engine;
  NavigationWorld& world = engine.System<NavigationWorld>();
};

TEST_F(NavAgentTest, ReachesItsDestinationStopsWithinStoppingDistanceAndStaysPut) {
  Bake();
  struct Case {
    float stoppingDistance;
    bool autoBraking;
    // The agent that does not brake may roll on past the edge, so its lower bound is zero.
    float minEnd;  // braking agents stop close to the edge of the stopping distance
  } cases[] = {{0.0f, true, 0.0f}, {3.0f, true, 2.5f}, {3.0f, false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stop " << c.stoppingDistance << " braking " << c.autoBraking);
    NavMeshAgent& agent = AddAgent(engine, Vec3(-20, 0, 0));
    agent.stoppingDistance = c.stoppingDistance;
    agent.autoBraking = c.autoBraking;
    const Vec3 goal(20, 0, 5);
    ASSERT_TRUE(agent.SetDestination(goal));
    Simulate(engine, 20.0f);
    const Vec3 end = agent.transform().position();
    EXPECT_LE(Planar(end, goal), c.stoppingDistance + 0.1f);
    EXPECT_GE(Planar(end, goal), c.minEnd);
    EXPECT_LE(agent.remainingDistance(), c.stoppingDistance + 0.1f);
    // Standing still from then on: no creeping, no hunting back and forth.
    float drift = 0.0f;
    // Watches two seconds and keeps the largest distance from the resting point, so an agent that
    // wanders off and returns is caught too.
    for (int i = 0; i < 120; ++i) {
      engine.Frame(1.0 / 60.0);
      drift = std::max(drift, glm::distance(agent.transform().position(), end));
    }
    EXPECT_LT(drift, 0.01f);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    // Removes this case's agent at once, so it does not stand in the way of the next one heading
    // for the same goal.
    engine.DestroyImmediate(&agent.gameObject());
  }
}

TEST_F(NavAgentTest, RemainingDistanceIsUnknownWhilePlanningThenFallsAlongTheWholePath) {
  // Walls across the field make a path with more corners than the crowd looks ahead.
  for (int i = 0; i < 4; ++i) {
    // The walls stand at x = -24, -8, 8 and 24. They reach from z = -17 to 33 and from -33 to 17
    // in turn, which leaves the wide gap on alternating sides and forces a zigzag.
    const float x = -24.0f + i * 16.0f;
    const float z = (i % 2 == 0) ? 8.0f : -8.0f;
    AddBuilding(engine, Vec3(x, 0, z), Vec3(2, 3, 50), NavSourceArea::Obstacle);
  }
  Bake();
  NavMeshAgent& agent = AddAgent(engine, Vec3(-34, 0, 0));
  const Vec3 goal(34, 0, 0);
  NavMeshPath path;
  // Plans the same route on its own, to have a length the agent's remaining distance can be held
  // against.
  ASSERT_TRUE(world.CalculatePath(agent.transform().position(), goal, path));
  ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
  ASSERT_GT(path.corners.size(), 6u);

  EXPECT_EQ(agent.remainingDistance(), 0.0f);  // no path yet
  ASSERT_TRUE(agent.SetDestination(goal));
  // SetDestination only files the request and the next frame plans it. Until then the distance is
  // infinite, so code waiting for a small value does not take the agent for arrived.
  EXPECT_TRUE(agent.pathPending());
  EXPECT_TRUE(std::isinf(agent.remainingDistance()));
  engine.Frame(1.0 / 60.0);
  EXPECT_FALSE(agent.pathPending());
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Complete);
  EXPECT_NEAR(agent.remainingDistance(), path.Length(), 1.0f);

  float previous = agent.remainingDistance();
  int falls = 0;
  // Allows up to 40 seconds. The distance may rise by 0.02 in a frame, and more than a hundred
  // separate falls are required so that a value stuck in place and then jumping to zero would
  // fail.
  for (int i = 0; i < 60 * 40 && agent.remainingDistance() > 0.05f; ++i) {
    engine.Frame(1.0 / 60.0);
    const float now = agent.remainingDistance();
    EXPECT_LE(now, previous + 0.02f) << "frame " << i;
    if (now < previous) ++falls;
    previous = now;
  }
  EXPECT_LT(agent.remainingDistance(), 0.1f);
  EXPECT_GT(falls, 100);
  EXPECT_LT(Planar(agent.transform().position(), goal), 0.1f);
}

TEST_F(NavAgentTest, StopBrakesOnThePathAndResumeCarriesOn) {
  Bake();
  NavMeshAgent& agent = AddAgent(engine, Vec3(-30, 0, 0));
  agent.SetDestination(Vec3(30, 0, 0));
  Simulate(engine, 2.0f);
  EXPECT_NEAR(glm::length(agent.velocity()), agent.speed, 0.2f);
  agent.Stop();
  Simulate(engine, 1.0f);
  const Vec3 held = agent.transform().position();
  EXPECT_LT(glm::length(agent.velocity()), 0.01f);
  Simulate(engine, 1.0f);
  EXPECT_LT(glm::distance(agent.transform().position(), held), 0.01f);
  // Stop keeps the path and its remaining length, which is why Resume can carry on without a new
  // SetDestination.
  EXPECT_TRUE(agent.hasPath());
  EXPECT_GT(agent.remainingDistance(), 30.0f);

  agent.Resume();
  Simulate(engine, 1.0f);
  EXPECT_GT(agent.transform().position().x, held.x + 1.0f);
  Simulate(engine, 20.0f);
  EXPECT_LT(Planar(agent.transform().position(), Vec3(30, 0, 0)), 0.1f);
}

TEST_F(NavAgentTest, BaseOffsetHoldsTheObjectAboveTheSurface) {
  Bake();
  // Placed from its object's height less the offset, as a helicopter spawned in the air is.
  NavMeshAgent& heli = AddAgent(engine, Vec3(-10, 6, 0), 6.0f);
  ASSERT_TRUE(heli.isOnNavMesh());
  heli.SetDestination(Vec3(10, 40, 0));  // a target high in the air maps to the ground below
  for (int i = 0; i < 60 * 3; ++i) {
    engine.Frame(1.0 / 60.0);
    // nextPosition is the point on the surface and the transform is that point raised by the
    // offset. Both are checked in each frame, so the height may not lag while the agent moves.
    ASSERT_NEAR(heli.transform().position().y, heli.nextPosition().y + 6.0f, 1e-4f);
    ASSERT_NEAR(heli.nextPosition().y, 0.0f, 0.3f);
  }
  EXPECT_GT(heli.transform().position().x, -2.0f);
  // A new offset needs no warp or new path: the next frame lifts the object to 32 above the
  // surface point.
  heli.baseOffset = 32.0f;
  engine.Frame(1.0 / 60.0);
  EXPECT_NEAR(heli.transform().position().y, heli.nextPosition().y + 32.0f, 1e-4f);
}

TEST_F(NavAgentTest, TurnsTowardItsMotionAtAngularSpeed) {
  Bake();
  NavMeshAgent& agent = AddAgent(engine, Vec3(0, 0, 0));
  agent.angularSpeed = 90.0f;
  agent.SetDestination(Vec3(20, 0, 0));  // facing +Z, going +X
  Simulate(engine, 0.5f);
  const float early = AngleBetween(agent.transform().forward(), kRight);
  // The turn starts at 90 degrees, so at least 45 should be left. The bound of 30 leaves room for
  // frame timing but still fails an agent that snaps round.
  EXPECT_GT(early, 30.0f);  // at most 45 degrees turned in half a second
  Simulate(engine, 1.5f);
  EXPECT_LT(AngleBetween(agent.transform().forward(), kRight), 2.0f);
  // From here the agent walks towards +Z, which would turn it away from kRight if rotation were
  // still updated.
  agent.updateRotation = false;
  agent.SetDestination(Vec3(20, 0, 20));
  Simulate(engine, 2.0f);
  EXPECT_LT(AngleBetween(agent.transform().forward(), kRight), 2.0f);
}

TEST_F(NavAgentTest, WithoutASurfaceAnAgentStaysPutOffTheMeshUntilABake) {
  // Added before any bake on purpose. SetDestination and Warp both report failure, and the
  // transform must stay exactly as it was.
  NavMeshAgent& agent = AddAgent(engine, Vec3(3, 0, 4));
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination(Vec3(10, 0, 10)));
  Simulate(engine, 1.0f);
  EXPECT_EQ(agent.transform().position(), Vec3(3, 0, 4));
  EXPECT_EQ(agent.velocity(), Vec3(0.0f));
  EXPECT_FALSE(agent.Warp(Vec3(0.0f)));

  Bake();
  // The bake itself places agents that are waiting, so this holds before another frame has run.
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.SetDestination(Vec3(10, 0, 10)));
  Simulate(engine, 5.0f);
  EXPECT_LT(Planar(agent.transform().position(), Vec3(10, 0, 10)), 0.1f);

  // Far from any surface: not placed, and not moved either.
  NavMeshAgent& lost = AddAgent(engine, Vec3(500, 0, 500));
  Simulate(engine, 0.5f);
  EXPECT_FALSE(lost.isOnNavMesh());
  EXPECT_EQ(lost.transform().position(), Vec3(500, 0, 500));
}

TEST_F(NavAgentTest, RooftopAgentHeadsForTheRoofEdgeOnAPartialPath) {
  // The roof is 10 units up and has no way down, so a goal on the ground can never be reached in
  // full.
  AddBuilding(engine, Vec3(0, 0, 0), Vec3(12, 10, 12), NavSourceArea::Walkable);
  Bake();
  NavMeshAgent& soldier = AddAgent(engine, Vec3(0, 10, 0));
  ASSERT_TRUE(soldier.isOnNavMesh());
  // True means the request was accepted, not that the goal can be reached. Only pathStatus tells
  // that the path is partial.
  ASSERT_TRUE(soldier.SetDestination(Vec3(30, 0, 0)));
  Simulate(engine, 5.0f);
  EXPECT_EQ(soldier.pathStatus(), NavMeshPathStatus::Partial);
  NavMeshPath path;
  EXPECT_TRUE(soldier.CalculatePath(Vec3(30, 0, 0), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
  // A goal on the same roof gives a complete path, so the partial result above comes from the goal
  // and not from the agent's place.
  EXPECT_TRUE(soldier.CalculatePath(Vec3(-4, 10, 4), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  const Vec3 p = soldier.transform().position();
  EXPECT_NEAR(p.y, 10.0f, 0.3f);
  // The roof is 12 wide, so its edge is at x = 6, and the agent stops half a unit short of it.
  EXPECT_NEAR(p.x, 5.5f, 0.4f);  // the roof edge less the agent radius
}

TEST_F(NavAgentTest, WarpAndOutsideMovesPlaceTheAgentAgain) {
  Bake();
  NavMeshAgent& agent = AddAgent(engine, Vec3(0, 0, 0));
  agent.SetDestination(Vec3(20, 0, 0));
  Simulate(engine, 0.5f);
  ASSERT_TRUE(agent.Warp(Vec3(-15, 0, 10)));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(Planar(agent.transform().position(), Vec3(-15, 0, 10)), 0.01f);
  // Runs on for a while to show that the old goal at x = 20 was dropped with the path and does not
  // pull the agent back.
  Simulate(engine, 0.5f);
  EXPECT_LT(Planar(agent.transform().position(), Vec3(-15, 0, 10)), 0.01f);

  // Moving the object from outside keeps the goal and walks on from the new place.
  agent.SetDestination(Vec3(-15, 0, -10));
  Simulate(engine, 0.2f);
  agent.transform().SetPosition(Vec3(10, 0, -10));
  Simulate(engine, 10.0f);
  EXPECT_LT(Planar(agent.transform().position(), Vec3(-15, 0, -10)), 0.1f);
}

TEST_F(NavAgentTest, RebakingAndResizingTheCrowdKeepAgentsOnTheirWay) {
  Bake();
  NavMeshAgent& walker = AddAgent(engine, Vec3(-20, 0, 0));
  walker.SetDestination(Vec3(20, 0, 0));
  Simulate(engine, 1.0f);
  const float before = walker.transform().position().x;
  Bake();  // the same layout again, from the cache
  EXPECT_TRUE(walker.isOnNavMesh());
  // Changing the limit must carry over agents already on the surface, with their position and
  // goal. The walker takes one of the two slots, the second agent the other, and the third finds
  // none.
  world.SetMaxAgents(2);
  EXPECT_TRUE(walker.isOnNavMesh());
  EXPECT_NEAR(walker.transform().position().x, before, 0.01f);

  // Beyond the limit an agent stays off the surface, with one error line, until a slot frees.
  NavMeshAgent& second = AddAgent(engine, Vec3(0, 0, 10));
  NavMeshAgent& third = AddAgent(engine, Vec3(0, 0, 15));
  EXPECT_TRUE(second.isOnNavMesh());
  EXPECT_FALSE(third.isOnNavMesh());
  EXPECT_EQ(Log::CountContaining("crowd is full"), 1u);
  engine.DestroyImmediate(&second.gameObject());
  // The waiting agent gets the freed slot during a frame, with no call of its own.
  engine.Frame(1.0 / 60.0);
  EXPECT_TRUE(third.isOnNavMesh());

  Simulate(engine, 15.0f);
  EXPECT_LT(Planar(walker.transform().position(), Vec3(20, 0, 0)), 0.1f);
}

TEST_F(NavAgentTest, WithUpdatePositionOffTheAgentWalksAndTheObjectStays) {
  Bake();
  NavMeshAgent& agent = AddAgent(engine, Vec3(0, 0, 0));
  // The agent still walks on the surface and shows its progress in nextPosition, but the transform
  // is left for other code to move.
  agent.updatePosition = false;
  agent.SetDestination(Vec3(10, 0, 0));
  Simulate(engine, 1.0f);
  EXPECT_EQ(agent.transform().position(), Vec3(0, 0, 0));
  EXPECT_GT(agent.nextPosition().x, 2.0f);
  EXPECT_GT(glm::length(agent.velocity()), 1.0f);
}

// Linux only: the second number in statm is the resident size in pages. A page of 4096 bytes
// counts as 4 KiB, so 1000 pages give 4000. If the file cannot be read the result is 0.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST_F(NavAgentTest, SpawningAndKillingAgentsAllLevelFreesEverySlot) {
  Bake();
  world.SetMaxAgents(8);  // a leaked slot would soon leave new soldiers off the surface
  // Adds one agent, sends it off and removes it in one of three ways by turns. The start shifts
  // through x = -10 to 9, so agents do not all begin on the same spot.
  auto cycle = [&](int i) {
    NavMeshAgent& a = AddAgent(engine, Vec3(static_cast<float>(i % 20) - 10.0f, 0, 0));
    ASSERT_TRUE(a.isOnNavMesh()) << "cycle " << i;
    a.SetDestination(Vec3(0, 0, 20));
    engine.Frame(1.0 / 60.0);
    switch (i % 3) {
      case 0:
        engine.Destroy(&a.gameObject());
        break;  // end of frame
      case 1:
        engine.DestroyImmediate(&a.gameObject());
        break;
      case 2: {
        // Disabled, enabled again, then its object destroyed.
        a.SetEnabled(false);
        ASSERT_FALSE(a.isOnNavMesh());
        a.SetEnabled(true);
        ASSERT_TRUE(a.isOnNavMesh());
        engine.Destroy(&a.gameObject());
        break;
      }
    }
    // Destroy waits for the end of a frame, so this one completes the removal in two of the three
    // branches before the next cycle adds an agent.
    engine.Frame(1.0 / 60.0);
  };
  // The first 200 cycles let memory that is allocated once and then kept settle, so the figure
  // taken next is a fair start for the following 800.
  for (int i = 0; i < 200; ++i) cycle(i);
  const long warm = ResidentKiB();
  for (int i = 200; i < 1000; ++i) cycle(i);
  EXPECT_EQ(world.activeAgentCount(), 0);
  EXPECT_EQ(world.registeredAgentCount(), 0u);
  // 4096 KiB over 800 cycles allows about 5 KiB for each.
  EXPECT_LT(ResidentKiB() - warm, 4096);  // a loose bound; the slot counts above are the real check
}

TEST_F(NavAgentTest, BoundFieldsAndOperationsAnswerByName) {
  Bake();
  NavMeshAgent& agent = AddAgent(engine, Vec3(0, 0, 0));
  const TypeInfo& type = agent.Type();
  // The outer array holds the arguments and the inner one is the single Vec3, so a vector needs
  // two levels of brackets.
  EXPECT_EQ(type.FindOp("SetDestination")->call(agent, Json::array({Json::array({10, 0, 0})})), true);
  type.FindField("speed")->set(agent, 7.0);
  EXPECT_FLOAT_EQ(agent.speed, 7.0f);
  // Set after the destination was given, and still obeyed: the agent stops with about 2 units of
  // path left.
  type.FindField("stoppingDistance")->set(agent, 2.0);
  Simulate(engine, 4.0f);
  EXPECT_NEAR(type.FindField("remainingDistance")->get(agent).get<float>(), 2.0f, 0.4f);
  EXPECT_EQ(type.FindField("isOnNavMesh")->get(agent), true);
  // The status comes out as its name and not as a number, so callers compare text.
  EXPECT_EQ(type.FindField("pathStatus")->get(agent), "Complete");
  type.FindOp("Stop")->call(agent, Json::array());
  EXPECT_TRUE(agent.isStopped);
}

}  // namespace
}  // namespace mech
