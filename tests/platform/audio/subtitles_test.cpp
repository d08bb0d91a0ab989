/*
 * Plays voice lines through an AudioSource and checks which text Subtitles shows as time passes. A
 * clip with spoken text sets the current subtitle as soon as it is played, and stepping the engine
 * lets it run out. The subtitle state is static, so the fixture resets it around every test.
 */
#include "platform/audio/subtitles.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"

namespace mech {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct SubtitleFixture : ::testing::Test {
  Engine engine;
  void SetUp() override {
    Log::SetEcho(false);
    Subtitles::Clear();
    Subtitles::SetEnabled(true);
  }
  void TearDown() override {
    Subtitles::Clear();
    // One test turns subtitles off, and that must not carry over to whatever runs next.
    Subtitles::SetEnabled(true);
  }
  void Seconds(double s) {
    // The added half rounds to the nearest frame, so a quotient just under 60 still gives 60
    // frames and not 59.
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); i++) engine.Frame(kFrame);
  }
  AudioSource& Source() {
    auto& s = engine.CreateObject("VoiceOver").AddComponent<AudioSource>();
    s.playOnAwake = false;
    return s;
  }
  static AudioClipPtr Line(const std::string& words, float seconds) {
    auto clip = AudioClip::Create("voice: " + words, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.1f));
    // The spoken text is what makes a clip a voice line; the plain explosion below has none and
    // shows nothing.
    clip->spokenText = words;
    return clip;
  }
};

TEST_F(SubtitleFixture, AVoiceLineIsShownWhileItPlaysAndAMomentAfter) {
  AudioSource& s = Source();
  s.PlayOneShot(Line("Defend yourself!", 1.0f));
  EXPECT_EQ(Subtitles::current(), "Defend yourself!");
  Seconds(1.0 + Subtitles::kLinger - 0.1);
  EXPECT_EQ(Subtitles::current(), "Defend yourself!");
  Seconds(0.2);
  EXPECT_EQ(Subtitles::current(), "");
}

TEST_F(SubtitleFixture, TheNextLineReplacesTheLastAndPlainSoundsShowNothing) {
  AudioSource& s = Source();
  s.PlayOneShot(AudioClip::Create("explosion", std::vector<float>(4410, 0.5f)));
  EXPECT_EQ(Subtitles::current(), "");
  s.PlayOneShot(Line("Head towards the target", 2.0f));
  Seconds(0.5);
  s.PlayOneShot(Line("Level complete", 0.5f));
  EXPECT_EQ(Subtitles::current(), "Level complete");
  // The later, shorter line sets when the text goes, not the longer one before it.
  Seconds(0.5 + Subtitles::kLinger + 0.1);
  // This is 1.1 s plus the linger after the first line began. Timed by that 2 s line, the text
  // would still be up.
  EXPECT_EQ(Subtitles::current(), "");
}

TEST_F(SubtitleFixture, TurnedOffNothingIsShownAndTurnedBackOnTheLineReturns) {
  AudioSource& s = Source();
  Subtitles::SetEnabled(false);
  s.PlayOneShot(Line("Defend yourself!", 2.0f));
  // Turning subtitles off hides the line without dropping it, so it can return while its 2 s clip
  // is still playing.
  EXPECT_EQ(Subtitles::current(), "");
  Seconds(0.5);
  Subtitles::SetEnabled(true);
  EXPECT_EQ(Subtitles::current(), "Defend yourself!");
}

}  // namespace
}  // namespace mech
