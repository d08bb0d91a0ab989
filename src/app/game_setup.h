#pragma once
// The hooks between the binary and the game content: scenes to register, the status line of
// unattended runs, and the autoplay bot.
#include <functional>
#include <string>

#include "app/options.h"

namespace mech::app {

struct GameHooks {
  // One short line: level, kills, coins, health (whatever the active scene knows).
  std::function<std::string()> status;
  // Turns the autoplay bot on for the active and later scenes.
  std::function<void(bool)> setAutoplay;
};

// Registers scenes 0 and 1 and returns the hooks of the game content.
GameHooks RegisterGame(const AppOptions& options);

}  // namespace mech::app
