#pragma once
// The whoosh clip of moving UI: the main menu's when its controller is in the scene and has one,
// else the gameplay scene's, else none. Either controller may be missing (a scene of its own).
#include "platform/audio/audio_clip.h"

namespace mech {

AudioClipPtr SceneWhooshClip();

}  // namespace mech
