#include "app/display_settings.h"

#include "platform/audio/subtitles.h"
#include "platform/render/frame_readout.h"
#include "platform/store/prefs.h"

namespace mech::app {

void ApplyDisplaySettings(const AppOptions& o) {
  Subtitles::SetEnabled(Prefs::GetInt(Subtitles::kSettingKey, 1) != 0);
  FrameReadout::SetEnabled(o.fps || Prefs::GetInt(FrameReadout::kSettingKey, 0) != 0);
}

}  // namespace mech::app
