#pragma once
// The player's stored settings (volumes, window, render scale, look, on-screen aids, UI scale, HUD
// colours), checked and applied at start once the engine exists. The command line's --fps,
// --size and --fullscreen/--windowed hold for this run without being stored.
#include "app/options.h"

namespace mech::app {

void ApplyDisplaySettings(const AppOptions& o);

}  // namespace mech::app
