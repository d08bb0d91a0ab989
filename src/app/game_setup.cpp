#include "app/game_setup.h"

#include "platform/core/runtime.h"

namespace mech::app {

// Until the menu and gameplay content are in, two small scenes stand in for them so that the
// binary and the automation driver have something to drive.
GameHooks RegisterGame(const AppOptions&) {
  SceneRegistry::Register(0, "MainMenu", [](Engine& e) {
    e.CreateObject("MainMenu");
    Log::Info("scene 0 (main menu) is a placeholder in this build");
  });
  SceneRegistry::Register(1, "Gameplay", [](Engine& e) {
    e.CreateObject("Gameplay");
    Log::Info("scene 1 (gameplay) is a placeholder in this build");
  });
  GameHooks hooks;
  hooks.status = [] {
    Engine& e = Engine::Get();
    return "scene " + std::to_string(e.activeSceneIndex()) + ", game time " +
           std::to_string(static_cast<int>(e.time().gameTime)) + " s";
  };
  hooks.setAutoplay = [](bool) {};
  return hooks;
}

}  // namespace mech::app
