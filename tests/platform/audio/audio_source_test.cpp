#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/synth.h"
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

// A clip stores 16-bit samples: what it reads back is what it was given to within half a step,
// past full scale it holds at full scale, and a broken sample (NaN) is silence, not noise.
TEST(AudioClipTest, SamplesReadBackAsGivenWithinHalfAStep) {
  struct Case {
    float in, out;
  };
  const std::vector<Case> cases = {{0.0f, 0.0f},         {0.5f, 0.5f},         {-0.5f, -0.5f}, {1.0f, 1.0f},
                                   {-1.0f, -1.0f},       {1.5f, 1.0f},         {-7.0f, -1.0f}, {1e-6f, 0.0f},
                                   {0.12345f, 0.12345f}, {std::nanf(""), 0.0f}};
  std::vector<float> in;
  for (const Case& c : cases) in.push_back(c.in);
  AudioClipPtr clip = AudioClip::Create("table", in);
  ASSERT_EQ(clip->sampleCount(), static_cast<int>(cases.size()));
  ASSERT_EQ(clip->samples().size(), cases.size());
  size_t i = 0;
  for (float v : clip->samples()) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(v, cases[i].out, AudioClip::kStep / 2);
    EXPECT_EQ(v, clip->samples()[i]);
    i++;
  }
  EXPECT_EQ(i, cases.size());
  EXPECT_FLOAT_EQ(AudioClip::Create("second", std::vector<float>(44100, 0.25f))->length(), 1.0f);
}

// The warm-up thread and the scene builder ask for the same clips at once: each is made once, by
// either, and is the very sound the synthesiser makes.
TEST(ClipLibraryTest, ClipsMadeWhileTheWarmUpRunsAreTheSynthesisersOwn) {
  const std::vector<std::pair<const char*, std::function<synth::Samples()>>> table{
      {"horn", [] { return synth::Horn(0); }},
      {"scream_2", [] { return synth::Scream(1); }},
      {"boss_warning", synth::BossWarning},
      {"music", synth::MusicLoop},
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ClipLibrary::ClearCache();
    ClipLibrary::WarmUpInBackground();
    for (const auto& [name, make] : table) {
      SCOPED_TRACE(name);
      AudioClipPtr c = ClipLibrary::Get(name);
      ASSERT_NE(c, nullptr);
      EXPECT_TRUE(c->pcm() == AudioClip::Create(name, make())->pcm());
      EXPECT_EQ(ClipLibrary::Get(name), c);
    }
  }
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
    EXPECT_LT(peak, 1.0f);  // a clip keeps what went past 1 at 1: a full-scale sample means it clipped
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
