#pragma once
// The stored on-screen aids (subtitles, the frame readout), applied at start; the command line's
// --fps shows the readout for this run without storing it.
#include "app/options.h"

namespace mech::app {

void ApplyDisplaySettings(const AppOptions& o);

}  // namespace mech::app
