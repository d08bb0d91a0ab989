#pragma once
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/tween/tweens.h"

namespace mech {

// A component that only stands for "whoever made the tween".
class Holder : public Behaviour {
  MECH_COMPONENT(Holder, Behaviour)
};

// Frames of a tenth of a second, so that times in the tests read as counts of frames.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Random::InitState(7);
  }
  void Run(double seconds, double step = 0.1) {
    for (int i = 0, n = static_cast<int>(seconds / step + 0.5); i < n; i++) engine.Frame(step);
  }
  Transform& NewTransform(const char* name = "T") { return engine.CreateObject(name).transform(); }

  Engine engine;
};

inline void ExpectVec3Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace mech
