/*
 * Loads the stored settings first, then changes only what the options give; a size without a mode
 * keeps the current fullscreen state.
 */
#include "app/display_settings.h"

#include "platform/core/display.h"
#include "platform/render/frame_readout.h"
#include "settings/player_settings.h"

namespace mech::app {

void ApplyDisplaySettings(const AppOptions& o) {
  settings::LoadStored();
  if (o.fps) FrameReadout::SetEnabled(true);
  DisplayState d = Display::current();
  if (o.sizeGiven) {
    d.width = o.width;
    d.height = o.height;
  }
  if (o.displayModeGiven) d.fullscreen = o.fullscreen;
  Display::Request(d);
}

}  // namespace mech::app
