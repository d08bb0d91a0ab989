#pragma once
// A small world for the movement kits: flat ground, boxes as buildings, a main camera, and a clock
// driven one 1/60 s frame at a time, as the headless game runs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace mech::test {

class ControllersTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  ControllersTest() {
    Random::InitState(7);
    engine.time().fixedDelta = 0.02;
    Block("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(400.0f, 1.0f, 400.0f));
  }

  GameObject& Block(const std::string& name, const Vec3& centre, const Vec3& size) {
    GameObject& go = engine.CreateObject(name);
    go.transform().SetPosition(centre);
    go.AddComponent<BoxCollider>(size);
    return go;
  }

  Camera& MainCamera(float yaw, const Vec3& position = Vec3(0.0f, 5.0f, -8.0f)) {
    GameObject& go = engine.CreateObject("Main Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(Vec3(20.0f, yaw, 0.0f));
    return go.AddComponent<Camera>();
  }

  // Steps whole frames; `each` runs before every frame (where the game's own Update would feed
  // the controllers).
  void Run(double seconds, const std::function<void()>& each = {}) {
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; i++) {
      if (each) each();
      engine.Frame(kFrame);
    }
  }

  ~ControllersTest() override {
    // The input state is the process's; nothing pressed here may leak into the next test.
    for (const auto& name : overridden_) Input::ClearAxisOverride(name);
    Input::ReleaseAll();
  }

  void SetAxis(const std::string& name, float value) {
    Input::SetAxisOverride(name, value);
    overridden_.push_back(name);
  }
  // Down for one frame, then up, as the automation driver's "tap".
  void Tap(const std::string& key) {
    Input::FeedKey(key, true);
    engine.Frame(kFrame);
    Input::FeedKey(key, false);
  }

  static float Yaw(const Transform& t) { return DeltaAngle(0.0f, t.eulerAngles().y); }

  Engine engine;
  std::vector<std::string> overridden_;
};

}  // namespace mech::test
