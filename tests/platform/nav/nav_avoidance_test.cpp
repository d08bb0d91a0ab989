// The crowd's avoidance quality: agents near the focus avoid at the chosen quality, far ones at
// the cheaper far quality (never better than the chosen one), and a change holds from the next step.
#include <gtest/gtest.h>

#include <optional>

#include "platform/nav/nav_scene.h"

namespace mech {
namespace {

using namespace navtest;

class NavAvoidanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    AddGround(engine, 80);
    ASSERT_TRUE(world.Bake().ok);
    near = &AddAgent(engine, Vec3(-30, 0, 0));
    far = &AddAgent(engine, Vec3(30, 0, 0));
    world.SetAvoidanceFocus([this] { return focus; });
  }
  Engine engine;
  NavigationWorld& world = engine.System<NavigationWorld>();
  NavMeshAgent* near = nullptr;
  NavMeshAgent* far = nullptr;
  std::optional<Vec3> focus = Vec3(-32, 2, 0);
};

TEST_F(NavAvoidanceTest, NearAgentsGetTheChosenQualityFarOnesTheCheaperOne) {
  struct Case {
    NavAvoidance quality, farQuality, nearGets, farGets;
  } cases[] = {
      {NavAvoidance::High, NavAvoidance::Low, NavAvoidance::High, NavAvoidance::Low},
      {NavAvoidance::Medium, NavAvoidance::Low, NavAvoidance::Medium, NavAvoidance::Low},
      {NavAvoidance::High, NavAvoidance::None, NavAvoidance::High, NavAvoidance::None},
      // A far quality above the chosen one never makes the far agents dearer than the near ones.
      {NavAvoidance::Low, NavAvoidance::Medium, NavAvoidance::Low, NavAvoidance::Low},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << EnumName(c.quality) << " / far " << EnumName(c.farQuality));
    world.SetAvoidance({c.quality, c.farQuality, 20.0f});
    engine.Frame(1.0 / 60);
    EXPECT_EQ(world.AgentAvoidance(*near), c.nearGets);
    EXPECT_EQ(world.AgentAvoidance(*far), c.farGets);
  }
}

TEST_F(NavAvoidanceTest, AChangeOfQualityOrFocusHoldsFromTheNextStep) {
  world.SetAvoidance({NavAvoidance::Medium, NavAvoidance::Low, 20.0f});
  engine.Frame(1.0 / 60);
  ASSERT_EQ(world.AgentAvoidance(*near), NavAvoidance::Medium);
  world.SetAvoidance({NavAvoidance::High, NavAvoidance::Low, 20.0f});
  engine.Frame(1.0 / 60);
  EXPECT_EQ(world.AgentAvoidance(*near), NavAvoidance::High);
  EXPECT_EQ(world.AgentAvoidance(*far), NavAvoidance::Low);
  // The camera moves over to the other agent: the two swap.
  focus = Vec3(31, 2, 0);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(world.AgentAvoidance(*near), NavAvoidance::Low);
  EXPECT_EQ(world.AgentAvoidance(*far), NavAvoidance::High);
  // No focus: nobody is far.
  focus.reset();
  engine.Frame(1.0 / 60);
  EXPECT_EQ(world.AgentAvoidance(*near), NavAvoidance::High);
  EXPECT_EQ(world.AgentAvoidance(*far), NavAvoidance::High);
}

TEST_F(NavAvoidanceTest, AnAgentThatOptsOutStaysOutAtAnyQuality) {
  near->avoidance = NavAvoidance::None;
  world.SetAvoidance({NavAvoidance::High, NavAvoidance::Low, 20.0f});
  engine.Frame(1.0 / 60);
  EXPECT_EQ(world.AgentAvoidance(*near), NavAvoidance::None);
  EXPECT_EQ(world.AgentAvoidance(*far), NavAvoidance::Low);
}

}  // namespace
}  // namespace mech
