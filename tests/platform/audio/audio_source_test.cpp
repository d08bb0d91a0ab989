#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_library.h"
#include "platform/core/runtime.h"

namespace mech {
namespace {

constexpr double kFrame = 1.0 / 60.0;

AudioClipPtr Silence(const std::string& name, int samples) {
  return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(samples), 0.0f));
}

struct AudioFixture : ::testing::Test {
  Engine engine;
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(kFrame);
  }
  AudioSource& Source(AudioClipPtr clip = nullptr) {
    auto& s = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = std::move(clip);
    return s;
  }
};

TEST_F(AudioFixture, ClipEndsAfterItsLengthOverPitchOnRealTime) {
  // 0.51 s at pitch 2 lasts 0.255 s: 15 frames of 1/60 s are not enough, 16 are.
  AudioSource& s = Source(Silence("beep", 22491));
  s.pitch = 2.0f;
  Time::SetTimeScale(0.0001f);  // slow motion does not stretch sounds
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  Frames(15);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5f, 1e-3);
  Frames(1);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(AudioFixture, LoopingClipPlaysOnAndWraps) {
  AudioSource& s = Source(Silence("engine", 22050));  // 0.5 s
  s.loop = true;
  s.Play();
  Frames(45);  // 0.75 s
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.25f, 1e-3);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, OneShotsAreCountedApartFromTheSourceClipAndMuteIsKept) {
  AudioSource& s = Source();
  s.mute = true;
  auto horn = Silence("horn", 4410);  // 0.1 s
  s.PlayOneShot(horn);
  s.PlayOneShot(horn, 0.5f);
  EXPECT_FALSE(s.isPlaying());  // one-shots are not the source's own clip
  EXPECT_EQ(s.oneShotCount(), 2);
  Frames(3);
  s.PlayOneShot(horn);
  Frames(4);  // the first two are over (7 frames > 0.1 s), the third is not
  EXPECT_EQ(s.oneShotCount(), 1);
  EXPECT_TRUE(s.mute);
  Frames(3);
  EXPECT_EQ(s.oneShotCount(), 0);
  s.PlayOneShot(nullptr);  // an empty slot plays nothing
  EXPECT_EQ(s.oneShotCount(), 0);
}

TEST_F(AudioFixture, PauseHoldsThePlaceAndPlayResumes) {
  AudioSource& s = Source(Silence("music", 44100));
  s.Play();
  Frames(30);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  Frames(30);
  EXPECT_NEAR(s.time(), 0.5f, 1e-3);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5f, 1e-3);
  AudioListener::SetPause(true);  // the pause window freezes every sound
  Frames(10);
  EXPECT_NEAR(s.time(), 0.5f, 1e-3);
}

TEST_F(AudioFixture, PlayOnAwakeFollowsActivationAndDeactivationStops) {
  GameObject& go = engine.CreateObject("Civilian");
  go.SetActive(false);
  auto& s = go.AddComponent<AudioSource>(Silence("scream", 44100));
  EXPECT_FALSE(s.isPlaying());
  go.SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  s.PlayOneShot(Silence("x", 44100));
  go.SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.oneShotCount(), 0);
  s.Play();  // a switched-off source stays silent
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, FallbackVoiceLinePrintsItsSubtitleWhenPlayed) {
  auto clip = AudioClip::Create("voice", std::vector<float>(100, 0.0f));
  clip->subtitle = "[voice] Defend yourself";
  AudioSource& s = Source();
  EXPECT_FALSE(Log::Contains("Defend yourself"));
  s.PlayOneShot(clip);
  EXPECT_EQ(Log::CountContaining("[voice] Defend yourself"), 1u);
}

TEST(ClipLibraryTest, EveryNamedSoundIsAudibleAndInRange) {
  Log::SetEcho(false);
  for (const auto& name : ClipLibrary::Names()) {
    SCOPED_TRACE(name);
    AudioClipPtr c = ClipLibrary::Get(name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ClipLibrary::Get(name), c);  // shared, not made again
    EXPECT_GT(c->length(), 0.02f);
    float peak = 0.0f;
    for (float v : c->samples()) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.1f);
  }
  EXPECT_EQ(ClipLibrary::Get("kazoo"), nullptr);
  EXPECT_TRUE(Log::Contains("no sound named kazoo"));
}

TEST(ClipLibraryTest, LoopsJoinWithoutAJump) {
  for (const char* name : {"engine_loop", "music"}) {
    SCOPED_TRACE(name);
    const auto& s = ClipLibrary::Get(name)->samples();
    EXPECT_LT(std::abs(s.back() - s.front()), 0.05f);
  }
}

}  // namespace
}  // namespace mech
