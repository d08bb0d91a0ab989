// Far from the focus the crowd moves its agents on some steps only: each agent still gets its turn
// once in every stride of steps, covers the same ground in the same time, reports its real speed,
// and arrives where it was sent.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/nav/nav_scene.h"

namespace mech {
namespace {

using namespace navtest;

TEST(NavStepRate, EverySlotTakesExactlyOneStepInEachStride) {
  for (int agents : {1, 2, 3, 5, 64, 511}) {
    for (int stride : {1, 2, 3, 4, 7}) {
      // From any starting step, a window of `stride` steps moves every slot once.
      for (uint64_t first : {0ull, 1ull, 5ull, 1000003ull}) {
        std::vector<int> turns(static_cast<size_t>(agents), 0);
        for (uint64_t step = first; step < first + static_cast<uint64_t>(stride); ++step)
          for (int slot = 0; slot < agents; ++slot)
            if (NavigationWorld::StepDue(slot, step, stride)) turns[static_cast<size_t>(slot)]++;
        for (int slot = 0; slot < agents; ++slot)
          ASSERT_EQ(turns[static_cast<size_t>(slot)], 1)
              << agents << " agents, stride " << stride << ", from step " << first << ", slot " << slot;
      }
    }
  }
}

TEST(NavStepRate, TheStrideGrowsWithTheDistanceToTheFocus) {
  Engine engine;
  NavigationWorld& world = engine.System<NavigationWorld>();
  world.SetStepRate({30.0f, 2, 90.0f, 4});
  struct Case {
    float distance;
    int stride;
  } cases[] = {{0.0f, 1}, {29.9f, 1}, {30.1f, 2}, {89.9f, 2}, {90.1f, 4}, {1000.0f, 4}};
  for (const Case& c : cases) EXPECT_EQ(world.StrideAt(c.distance), c.stride) << c.distance;
  world.SetStepRate({30.0f, 0, 90.0f, -3});  // nonsense strides move every step
  EXPECT_EQ(world.StrideAt(50.0f), 1);
  EXPECT_EQ(world.StrideAt(500.0f), 1);
}

class NavStepRateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    AddGround(engine, 260);
    ASSERT_TRUE(world.Bake().ok);
    world.SetStepRate({40.0f, 2, 120.0f, 4});
    world.SetAvoidanceFocus([this] { return focus; });
    // One walker near the focus, one far, one very far, each with 20 units to go along x.
    for (float x : {-110.0f, -40.0f, 30.0f}) {
      NavMeshAgent& a = AddAgent(engine, Vec3(x, 0, 0));
      a.speed = 6.0f;
      a.acceleration = 20.0f;
      walkers.push_back(&a);
      goals.push_back(Vec3(x + 20.0f, 0, 0));
    }
    engine.Frame(1.0 / 60);
    for (size_t i = 0; i < walkers.size(); i++) ASSERT_TRUE(walkers[i]->SetDestination(goals[i]));
  }
  Engine engine;
  NavigationWorld& world = engine.System<NavigationWorld>();
  std::optional<Vec3> focus = Vec3(-120, 2, 0);
  std::vector<NavMeshAgent*> walkers;
  std::vector<Vec3> goals;
};

TEST_F(NavStepRateTest, FarWalkersMoveOnFewerStepsButCoverTheSameGroundAndArrive) {
  Simulate(engine, 1.0f);  // under way, at full speed
  std::vector<Vec3> start;
  for (NavMeshAgent* a : walkers) start.push_back(a->transform().position());
  std::vector<int> moves(walkers.size(), 0);
  std::vector<Vec3> last = start;
  for (int frame = 0; frame < 60; frame++) {
    engine.Frame(1.0 / 60);
    for (size_t i = 0; i < walkers.size(); i++) {
      const Vec3 now = walkers[i]->transform().position();
      if (now != last[i]) moves[i]++;
      last[i] = now;
      // The speed read back is the walker's own, not the crowd's scaled-up one.
      EXPECT_LE(glm::length(walkers[i]->velocity()), walkers[i]->speed + 0.05f) << "walker " << i;
    }
  }
  EXPECT_EQ(moves[0], 60) << "near the focus every step moves";
  EXPECT_NEAR(moves[1], 30, 1) << "far: every second step";
  EXPECT_NEAR(moves[2], 15, 1) << "very far: every fourth step";
  // Over the same second each covered about a second's walk at full speed.
  for (size_t i = 0; i < walkers.size(); i++) EXPECT_NEAR(Planar(last[i], start[i]), 6.0f, 0.5f) << "walker " << i;

  Simulate(engine, 3.0f);
  for (size_t i = 0; i < walkers.size(); i++) {
    EXPECT_LT(Planar(walkers[i]->transform().position(), goals[i]), 0.3f) << "walker " << i;
    EXPECT_LT(glm::length(walkers[i]->velocity()), 0.05f) << "walker " << i << " stands at its goal";
  }
}

TEST_F(NavStepRateTest, WithoutAFocusEveryWalkerMovesEveryStep) {
  focus.reset();
  Simulate(engine, 1.0f);
  std::vector<Vec3> last;
  for (NavMeshAgent* a : walkers) last.push_back(a->transform().position());
  for (int frame = 0; frame < 30; frame++) {
    engine.Frame(1.0 / 60);
    for (size_t i = 0; i < walkers.size(); i++) {
      const Vec3 now = walkers[i]->transform().position();
      EXPECT_NE(now, last[i]) << "walker " << i << ", frame " << frame;
      last[i] = now;
    }
  }
}

}  // namespace
}  // namespace mech
