// The mixer output on SDL's dummy device: voices start, follow mute and stop with the state.
#include "platform/backend/sdl/sdl_audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_library.h"
#include "platform/core/runtime.h"

namespace mech {
namespace {

int PlayingAtVolume(bool silent) {
  int n = 0;
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ch++)
    if (Mix_Playing(ch) && (Mix_Volume(ch, -1) == 0) == silent) n++;
  return n;
}

TEST(SdlAudioTest, MixerChannelsFollowTheSourceState) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Log::SetEcho(false);
  Engine engine;
  ASSERT_TRUE(sdl::AttachAudio(engine));
  auto& music = engine.CreateObject("Music").AddComponent<AudioSource>(ClipLibrary::Get("music"));
  music.loop = true;
  auto& fx = engine.CreateObject("Fx").AddComponent<AudioSource>();
  fx.playOnAwake = false;
  fx.mute = true;
  fx.PlayOneShot(ClipLibrary::Get("click"));
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(PlayingAtVolume(false), 1);
  EXPECT_EQ(PlayingAtVolume(true), 1);
  fx.mute = false;
  music.volume = 0.5f;
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(PlayingAtVolume(true), 0);
  music.Stop();
  for (int i = 0; i < 10; i++) engine.Frame(1.0 / 60.0);  // the click (0.04 s) is over too
  EXPECT_EQ(Mix_Playing(-1), 0);
  music.Play();
  engine.Frame(1.0 / 60.0);
  // The device may go before the output does: the state goes on, the output stays quiet.
  sdl::CloseAudio();
  EXPECT_FALSE(sdl::audioOpen());
  music.Stop();
  music.Play();
  engine.Frame(1.0 / 60.0);
  EXPECT_TRUE(music.isPlaying());
}

}  // namespace
}  // namespace mech
