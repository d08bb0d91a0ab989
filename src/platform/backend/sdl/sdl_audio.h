#pragma once
// Sound out through SDL_mixer. The AudioSystem keeps all playback state; this output only plays
// what it is told: each voice on a mixer channel, from the clip converted once to the device's
// 16-bit format, with volume, mute, loop, a stereo pan and attenuation from the listener, and
// pitch by resampling (in steps of 5%; a looping voice whose pitch changes restarts its loop at
// the new pitch).
#include <memory>

#include "platform/audio/audio_output.h"

namespace mech {
class Engine;
}

namespace mech::sdl {

// Opens the sound device; false, with a log line, when there is none (the game then plays on
// silently with the same state). Safe to call again once open.
bool OpenAudio();
void CloseAudio();
bool audioOpen();
// An output on the opened device (nothing plays when the device is not open).
std::unique_ptr<AudioOutput> CreateAudioOutput();
// OpenAudio, then hand the engine's AudioSystem an output on it. False when there is no device.
bool AttachAudio(Engine& engine);

}  // namespace mech::sdl
