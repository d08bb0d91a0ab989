#pragma once
// The gameplay scene built on the small arena, with a level set of the test's choosing.
#include <gtest/gtest.h>

#include "content/scene/gameplay_scene.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/level_end.h"
#include "gameplay/level_flow.h"
#include "gameplay/level_targets.h"
#include "gameplay/mode_level.h"
#include "gameplay/player_vitals.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "player/player_controller.h"
#include "world/spawn_controller.h"

namespace mech::test {

inline LevelSet OneLevel(const std::string& levelJson) {
  auto r = ParseLevelSet(R"({"modes": [{"levels": [)" + levelJson + "]}]}", "test");
  EXPECT_TRUE(r.levels) << r.error;
  return r.levels.value_or(LevelSet{});
}

class GameplayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();  // a test reads its own lines, not the ones an earlier test in this process wrote
    Prefs::UseMemory();
    Random::InitState(3);
  }
  void TearDown() override { Log::SetEcho(true); }

  void Build(const LevelSet& levels) {
    content::GameplaySceneOptions o;
    o.levels = levels;
    o.fullCity = false;
    o.robots = robots;
    content::BuildGameplayScene(engine, o);
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(1.0 / 60.0);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  void Tap(const std::string& key) {
    Input::FeedKey(key, true);
    Frames(1);
    Input::FeedKey(key, false);
  }
  // Loading (2 s), the objective, then start.
  void Start() {
    Seconds(3.5);
    gc().Part<LevelFlow>().StartGame();
    Frames(2);
  }
  GameplayController& gc() { return *GameplayController::Instance(); }
  PlayerVitals& vitals() { return gc().Part<PlayerVitals>(); }
  LevelTargets& targets() { return gc().Part<LevelTargets>(); }
  LevelEnd& levelEnd() { return gc().Part<LevelEnd>(); }
  SpawnController& spawner() { return *SpawnController::Instance(); }

  int robots = 1;  // robots built into the scene (the second has no car-bull change)
  Engine engine;
};

}  // namespace mech::test
