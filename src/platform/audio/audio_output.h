#pragma once
// Where sound goes. The AudioSystem owns all playback state and tells an output what to play;
// without one (headless) nothing is heard and every state reads the same.
#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace mech {

using VoiceId = uint64_t;

struct VoiceMix {
  float gain = 1.0f;  // volume after mute, listener volume and distance
  float pan = 0.0f;   // -1 left .. +1 right
  float pitch = 1.0f;
  bool paused = false;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // `fromSeconds` lets an output that joins late start a voice where the state says it is.
  virtual void Start(VoiceId id, const AudioClipPtr& clip, float fromSeconds, bool loop, const VoiceMix& mix) = 0;
  virtual void Stop(VoiceId id) = 0;
  // Once a frame for every voice still playing.
  virtual void Mix(VoiceId id, const VoiceMix& mix) = 0;
};

}  // namespace mech
