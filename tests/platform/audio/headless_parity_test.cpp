// The same play, with and without a sound device behind the audio system, must read the same at
// every frame: gameplay never depends on whether anyone hears it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"

namespace mech {
namespace {

struct RecordingOutput : AudioOutput {
  std::map<VoiceId, VoiceMix> live;
  int started = 0, stopped = 0;
  void Start(VoiceId id, const AudioClipPtr&, float, bool, const VoiceMix& mix) override {
    live[id] = mix;
    started++;
  }
  void Stop(VoiceId id) override {
    live.erase(id);
    stopped++;
  }
  void Mix(VoiceId id, const VoiceMix& mix) override { live[id] = mix; }
};

AudioClipPtr Clip(float seconds) {
  return AudioClip::Create("c", std::vector<float>(static_cast<size_t>(seconds * 44100), 0.1f));
}

std::string Play(RecordingOutput* output) {
  Engine engine;
  Log::SetEcho(false);
  if (output) engine.System<AudioSystem>().SetOutput(std::unique_ptr<AudioOutput>(output));
  GameObject& go = engine.CreateObject("Jet");
  auto& jet = go.AddComponent<AudioSource>(Clip(0.5f));
  jet.loop = true;
  auto& fx = engine.CreateObject("Fx").AddComponent<AudioSource>();
  fx.playOnAwake = false;
  fx.mute = true;
  std::ostringstream trace;
  for (int frame = 0; frame < 90; frame++) {
    if (frame == 5) Input::FeedKey("LeftShift", true);
    if (frame == 40) Input::FeedKey("LeftShift", false);
    if (frame % 20 == 0) fx.PlayOneShot(Clip(0.2f));
    if (frame == 60) fx.clip = Clip(0.3f), fx.Play();
    engine.Frame(1.0 / 60.0);
    jet.pitch = Input::GetKey("LeftShift") ? 2.0f : 1.0f;
    trace << frame << ' ' << jet.isPlaying() << ' ' << jet.time() << ' ' << fx.isPlaying() << ' ' << fx.oneShotCount()
          << ' ' << fx.mute << ' ' << Input::GetKeyDown("LeftShift") << Input::GetKey("LeftShift")
          << Input::GetKeyUp("LeftShift") << ' ' << Input::GetAxis("Horizontal") << '\n';
    if (output && frame == 70) {
      // The device mirrors the state: the muted source's voices are silent, the jet's is not.
      EXPECT_EQ(output->live.size(), 1u + static_cast<size_t>(fx.oneShotCount()) + (fx.isPlaying() ? 1u : 0u));
      for (const auto& [id, mix] : output->live) EXPECT_TRUE(mix.gain == 0.0f || mix.gain == 1.0f);
    }
  }
  return trace.str();
}

TEST(HeadlessParityTest, AudioAndInputReadTheSameWithOrWithoutAnOutput) {
  std::string headless = Play(nullptr);
  std::string withDevice = Play(new RecordingOutput);  // owned by the audio system
  EXPECT_EQ(headless, withDevice);
}

}  // namespace
}  // namespace mech
