// New destinations wait in one line for the crowd's path searches, a few each step: every agent is
// served in the order it asked and within a bounded number of steps, none starves while others ask
// again and again, and a crowd chasing a moving target through a maze still gets its paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/nav/nav_scene.h"

namespace mech {
namespace {

using namespace navtest;

class NavPathRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  // A row of agents along x at z = -30, each `spacing` apart.
  std::vector<NavMeshAgent*> Row(int count, float spacing = 2.0f) {
    std::vector<NavMeshAgent*> row;
    for (int i = 0; i < count; i++) row.push_back(&AddAgent(engine, Vec3(-50.0f + spacing * i, 0, -30)));
    engine.Frame(1.0 / 60);
    return row;
  }
  Engine engine;
  NavigationWorld& world = engine.System<NavigationWorld>();
};

struct Line {
  int agents, perStep;
};
const Line kLines[] = {{1, 1}, {5, 2}, {16, 8}, {20, 3}, {64, 8}, {9, 16}};

TEST_F(NavPathRequestTest, EveryWaitingAgentIsServedInTheOrderItAskedWithinTheBudget) {
  AddGround(engine, 140);
  ASSERT_TRUE(world.Bake().ok);
  for (const Line& line : kLines) {
    SCOPED_TRACE(testing::Message() << line.agents << " agents, " << line.perStep << " a step");
    world.SetPathRequestsPerStep(line.perStep);
    std::vector<NavMeshAgent*> row = Row(line.agents, 1.5f);
    for (NavMeshAgent* a : row) ASSERT_TRUE(a->SetDestination(a->transform().position() + Vec3(0, 0, 20)));
    EXPECT_EQ(world.waitingPathRequests(), row.size());
    const int steps = (line.agents + line.perStep - 1) / line.perStep;
    for (int step = 1; step <= steps; step++) {
      engine.Frame(1.0 / 60);
      for (int i = 0; i < line.agents; i++) {
        const bool served = i < step * line.perStep;
        const NavMeshAgent& a = *row[static_cast<size_t>(i)];
        ASSERT_EQ(a.pathPending(), !served) << "agent " << i << " after step " << step;
        // A waiting agent has no length to go yet; a served one has its whole path.
        if (served)
          EXPECT_NEAR(a.remainingDistance(), 20.0f, 0.5f) << "agent " << i;
        else
          EXPECT_TRUE(std::isinf(a.remainingDistance())) << "agent " << i;
      }
    }
    EXPECT_EQ(world.waitingPathRequests(), 0u);
    for (NavMeshAgent* a : row) EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::Complete);
    for (NavMeshAgent* a : row) engine.DestroyImmediate(&a->gameObject());
  }
}

TEST_F(NavPathRequestTest, OneThatAsksOnceIsServedWhileTheOthersAskEveryStep) {
  AddGround(engine, 140);
  ASSERT_TRUE(world.Bake().ok);
  for (const Line& line : kLines) {
    SCOPED_TRACE(testing::Message() << line.agents << " agents, " << line.perStep << " a step");
    world.SetPathRequestsPerStep(line.perStep);
    std::vector<NavMeshAgent*> row = Row(line.agents);
    NavMeshAgent& once = AddAgent(engine, Vec3(0, 0, 30));
    engine.Frame(1.0 / 60);
    // The others switch between two ends 10 units apart every step, each switch a new search.
    auto askAgain = [&](int step) {
      for (NavMeshAgent* a : row) {
        const Vec3 from(a->transform().position().x, 0, -30);
        a->SetDestination(from + Vec3(0, 0, step % 2 == 0 ? 10.0f : 20.0f));
      }
    };
    askAgain(0);
    ASSERT_TRUE(once.SetDestination(Vec3(0, 0, 45)));
    // It stands behind every one of them once, and none of them comes back in front of it.
    const int bound = line.agents / line.perStep + 1;
    int servedAfter = -1;
    for (int step = 1; step <= bound + 5 && servedAfter < 0; step++) {
      engine.Frame(1.0 / 60);
      if (!once.pathPending()) servedAfter = step;
      askAgain(step);
    }
    EXPECT_GE(servedAfter, 1);
    EXPECT_LE(servedAfter, bound);
    engine.DestroyImmediate(&once.gameObject());
    for (NavMeshAgent* a : row) engine.DestroyImmediate(&a->gameObject());
    EXPECT_EQ(world.waitingPathRequests(), 0u) << "the destroyed leave the line";
  }
}

TEST_F(NavPathRequestTest, AWaitingAgentWalksOnAndOneThatStopsOrWarpsLeavesTheLine) {
  AddGround(engine, 140);
  ASSERT_TRUE(world.Bake().ok);
  world.SetPathRequestsPerStep(1);
  std::vector<NavMeshAgent*> row = Row(6);
  NavMeshAgent& walker = *row[5];
  walker.speed = 6.0f;
  ASSERT_TRUE(walker.SetDestination(Vec3(-40, 0, 30)));
  Simulate(engine, 1.0f);
  ASSERT_GT(glm::length(walker.velocity()), 1.0f);
  for (int i = 0; i < 5; i++) ASSERT_TRUE(row[static_cast<size_t>(i)]->SetDestination(Vec3(-50.0f + 2 * i, 0, 30)));
  ASSERT_TRUE(walker.SetDestination(Vec3(40, 0, 30)));  // fifth in line behind the others
  row[1]->ResetPath();
  ASSERT_TRUE(row[2]->Warp(Vec3(10, 0, 10)));
  EXPECT_FALSE(row[1]->pathPending());
  EXPECT_FALSE(row[2]->pathPending());
  EXPECT_FALSE(row[2]->hasPath());
  EXPECT_EQ(world.waitingPathRequests(), 4u);
  const Vec3 before = walker.transform().position();
  for (int step = 1; step <= 3; step++) {
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(walker.pathPending()) << "step " << step;
    EXPECT_GT(glm::length(walker.velocity()), 1.0f) << "it walks on along the path it has, step " << step;
  }
  EXPECT_GT(Planar(walker.transform().position(), before), 0.1f);
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(walker.pathPending());
  EXPECT_LT(Planar(walker.destination(), Vec3(40, 0, 30)), 0.01f);
  Simulate(engine, 20.0f);
  EXPECT_LT(Planar(walker.transform().position(), Vec3(40, 0, 30)), 0.3f);
}

TEST_F(NavPathRequestTest, AWaitingRequestWhoseEndLosesItsSurfaceInANewBakeIsDropped) {
  NavMeshSource& ground = AddGround(engine, 140);
  ASSERT_TRUE(world.Bake().ok);
  world.SetPathRequestsPerStep(1);
  std::vector<NavMeshAgent*> row = Row(4);
  for (NavMeshAgent* a : row) ASSERT_TRUE(a->SetDestination(a->transform().position() + Vec3(0, 0, 20)));
  NavMeshAgent& late = *row[3];
  ASSERT_TRUE(late.SetDestination(Vec3(66, 0, 66)));  // the far corner, at the back of the line
  ground.SetBox(Vec3(0.0f), Vec3(120, 1, 120));       // the corner goes, the row stays on the surface
  ASSERT_TRUE(world.Bake().ok);
  EXPECT_FALSE(late.pathPending());
  for (int i = 0; i < 3; i++) EXPECT_TRUE(row[static_cast<size_t>(i)]->pathPending()) << "agent " << i;
  EXPECT_EQ(world.waitingPathRequests(), 3u);
  const Vec3 stood = late.transform().position();
  Simulate(engine, 2.0f);
  EXPECT_LT(Planar(late.transform().position(), stood), 0.05f) << "it heads nowhere";
  for (int i = 0; i < 3; i++) EXPECT_EQ(row[static_cast<size_t>(i)]->pathStatus(), NavMeshPathStatus::Complete);
}

// Blocks in a grid make a surface of many small polygons, so that a path across takes the crowd
// more than one step's search: asking again for a target that moved a little must not throw that
// search away each step (the chasers would never get a path).
TEST_F(NavPathRequestTest, ChasersOfAMovingTargetThroughAMazeAllGetThereFromAfar) {
  AddGround(engine, 120);
  for (int x = -4; x <= 4; x++)
    for (int z = -4; z <= 4; z++)
      AddBuilding(engine, Vec3(x * 11.0f, 0, z * 11.0f), Vec3(5, 3, 5), NavSourceArea::Obstacle);
  ASSERT_TRUE(world.Bake().ok);
  // Along the street south of the blocks; the target goes back and forth along the far one.
  std::vector<NavMeshAgent*> chasers;
  for (int i = 0; i < 24; i++) {
    NavMeshAgent& a = AddAgent(engine, Vec3(-52.0f + 4.5f * i, 0, -50.0f));
    a.speed = 6.0f;
    a.acceleration = 20.0f;
    a.stoppingDistance = 2.0f;
    chasers.push_back(&a);
  }
  auto target = [](int frame) {
    const float angle = 0.5f * static_cast<float>(frame) / 60.0f;  // up to 3 units a second
    return Vec3(44.0f + 6.0f * std::cos(angle), 0, 50.0f);
  };
  const int frames = 60 * 30;
  for (int frame = 0; frame < frames + 60 * 3; frame++) {  // the last three seconds it stands
    for (NavMeshAgent* a : chasers) a->SetDestination(target(std::min(frame, frames)));
    engine.Frame(1.0 / 60);
    // After the first second nearly all of them hold a whole path at any moment (the odd one is
    // between its periodic replan and the path it brings).
    if (frame < 60) continue;
    int whole = 0;
    for (NavMeshAgent* a : chasers) whole += !a->pathPending() && a->pathStatus() == NavMeshPathStatus::Complete;
    ASSERT_GE(whole, 20) << "frame " << frame;
  }
  for (size_t i = 0; i < chasers.size(); i++) {
    EXPECT_EQ(chasers[i]->pathStatus(), NavMeshPathStatus::Complete) << "chaser " << i;
    EXPECT_LT(Planar(chasers[i]->transform().position(), target(frames)), 12.0f) << "chaser " << i;
  }
}

}  // namespace
}  // namespace mech
