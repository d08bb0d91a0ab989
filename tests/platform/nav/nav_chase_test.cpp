// A chaser asks for the target's new position every step, as a soldier does for the player's:
// whether the target walks round a block, jumps across the field or stops, the chaser ends at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/nav/nav_scene.h"

namespace mech {
namespace {

using namespace navtest;

struct Motion {
  const char* name;
  std::function<Vec3(float seconds)> at;  // the target's position over time; it stops at 6 s
};

class NavChaseTest : public ::testing::TestWithParam<Motion> {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    AddGround(engine, 90);
    AddBuilding(engine, Vec3(0, 0, 0), Vec3(12, 6, 12), NavSourceArea::Obstacle);
    ASSERT_TRUE(world.Bake().ok);
  }
  Engine engine;
  NavigationWorld& world = engine.System<NavigationWorld>();
};

TEST_P(NavChaseTest, TheChaserEndsAtTheTargetWhereverItWent) {
  NavMeshAgent& chaser = AddAgent(engine, Vec3(-30, 0, 0));
  chaser.speed = 6.0f;
  chaser.acceleration = 20.0f;
  chaser.stoppingDistance = 1.0f;
  const auto& at = GetParam().at;
  float t = 0.0f;
  for (int frame = 0; frame < 60 * 20; frame++) {
    const Vec3 target = at(std::min(t, 6.0f));
    chaser.SetDestination(target);
    engine.Frame(1.0 / 60);
    t += 1.0f / 60;
    const Vec3 p = chaser.transform().position();
    // Never through the block (its footprint, less the agent's radius).
    EXPECT_FALSE(std::abs(p.x) < 5.5f && std::abs(p.z) < 5.5f) << "frame " << frame << " at " << p.x << ", " << p.z;
  }
  EXPECT_LT(Planar(chaser.transform().position(), at(6.0f)), 1.3f);
  EXPECT_LT(glm::length(chaser.velocity()), 0.05f);
  EXPECT_EQ(chaser.pathStatus(), NavMeshPathStatus::Complete);
}

INSTANTIATE_TEST_SUITE_P(Targets, NavChaseTest,
                         ::testing::Values(
                             // Round the far side of the block, a little each step.
                             Motion{"WalksRoundTheBlock",
                                    [](float s) {
                                      const float a =
                                          3.1416f * (1.0f - s / 6.0f);  // from the chaser's side to the far side
                                      return Vec3(12.0f * std::cos(a), 0.0f, 12.0f * std::sin(a));
                                    }},
                             // Hops from behind the block to the other end of the field and back halfway.
                             Motion{"JumpsAcrossTheField",
                                    [](float s) {
                                      return s < 2.0f ? Vec3(15, 0, 0) : s < 4.0f ? Vec3(-35, 0, 30) : Vec3(30, 0, -30);
                                    }},
                             Motion{"StandsStill", [](float) { return Vec3(25, 0, 20); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mech
