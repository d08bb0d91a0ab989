#pragma once
// A screen with one overlay canvas, played at a fixed frame of 1/60 s, with an optional gameplay
// controller standing in for the gameplay scene (a model and nothing else).
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/gameplay_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/runtime.h"
#include "platform/store/prefs.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui.h"

namespace mech::test {

inline constexpr double kFrame = 1.0 / 60.0;

class UiMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Prefs::UseMemory();
    Random::InitState(11);
    Screen::Set(800, 600, 96.0f);
    canvasObject = &engine.CreateObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
  }
  void TearDown() override { Log::SetEcho(true); }

  void Frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  // Runs frame by frame until `done` holds; the number of frames it took, or -1 past `limit`.
  template <class F>
  int FramesUntil(F done, int limit = 2000) {
    for (int i = 1; i <= limit; i++) {
      engine.Frame(kFrame);
      if (done()) return i;
    }
    return -1;
  }

  GameObject& Element(const char* name, GameObject* parent = nullptr) {
    GameObject& go = engine.CreateObject(name, &(parent ? parent : canvasObject)->transform());
    go.AddComponent<RectTransform>();
    return go;
  }
  // Builds the components of an object while it is inactive, then shows it, the way a scene
  // hands a configured object its first enable.
  template <class F>
  GameObject& Configured(const char* name, F build, GameObject* parent = nullptr) {
    GameObject& go = Element(name, parent);
    go.SetActive(false);
    build(go);
    go.SetActive(true);
    return go;
  }

  // The gameplay scene's controller with an empty model, enough for what the UI motion
  // components read from it.
  GameplayController& AddGameplayController() {
    GameObject& go = engine.CreateObject("GameplayController");
    go.SetActive(false);
    model = &go.AddComponent<GameplayModel>();
    auto& gc = go.AddComponent<GameplayController>();
    gc.gameplayModel = Ref<GameplayModel>(model);
    go.SetActive(true);
    return gc;
  }

  static AudioClipPtr Clip(const char* name, float seconds) {
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kFrequency), 0.1f));
  }

  Engine engine;
  GameObject* canvasObject = nullptr;
  GameplayModel* model = nullptr;
};

// The signed turn about z in degrees, in (-180, 180].
inline float ZAngle(const Transform& t) {
  float z = std::fmod(t.eulerAngles().z, 360.0f);
  if (z > 180.0f) z -= 360.0f;
  if (z <= -180.0f) z += 360.0f;
  return z;
}

}  // namespace mech::test
