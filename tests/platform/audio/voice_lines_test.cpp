/*
 * Turns lines of text into audio clips through a synthesiser and checks where each clip came from.
 * A clip may come from memory, from a WAV in the cache directory or from a fresh synthesis, with a
 * tone as the fallback. The subtitle tells the tests which it was: empty for speech, the text
 * after "[voice] " for the tone. Small shell scripts written into the test directory play the
 * synthesiser.
 */
#include "platform/audio/voice_lines.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/wav.h"
#include "platform/core/log.h"

namespace mech {
namespace {

namespace fs = std::filesystem;

struct VoiceFixture : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    // The process id keeps test processes that run side by side out of each other's directories.
    dir = fs::temp_directory_path() / ("mech-voice-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    VoiceLines::SetCacheDir((dir / "cache").string());
    // The clips in memory are static state, so one from an earlier test would otherwise be
    // answered again.
    VoiceLines::ClearMemory();
  }
  void TearDown() override {
    VoiceLines::SetSynthesizer("");
    VoiceLines::ClearMemory();
    fs::remove_all(dir);
  }
};

TEST_F(VoiceFixture, WithoutSynthesizerALineIsAToneCarryingItsSubtitle) {
  VoiceLines::SetSynthesizer("");
  AudioClipPtr clip = VoiceLines::Get("Head towards the target");
  ASSERT_NE(clip, nullptr);
  EXPECT_GT(clip->length(), 0.3f);
  EXPECT_EQ(clip->subtitle, "[voice] Head towards the target");
  EXPECT_EQ(clip->spokenText, "Head towards the target");
  // Compares pointers: the second request must return the same clip object, not an equal one.
  EXPECT_EQ(VoiceLines::Get("Head towards the target"), clip);
}

TEST_F(VoiceFixture, SynthesizerGetsTheTextThroughAFileAndItsWavIsCachedAndResampled) {
  // A stand-in synthesiser: records its arguments and the text file, writes a 22050 Hz WAV.
  fs::path fixture = dir / "speech.wav";
  ASSERT_TRUE(WriteWav(fixture.string(), std::vector<float>(11025, 0.25f), 22050));
  fs::path script = dir / "fake-tts";
  {
    std::ofstream s(script);
    // The script writes one argument per line to "args", copies the file named by its fifth
    // argument to "text", and puts the WAV at the path given as its third.
    s << "#!/bin/sh\n"
      << "printf '%s\\n' \"$@\" > '" << (dir / "args").string() << "'\n"
      << "cat \"$5\" > '" << (dir / "text").string() << "'\n"
      << "cp '" << fixture.string() << "' \"$3\"\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  VoiceLines::SetSynthesizer(script.string());

  const std::string line = "-v don't; rm -rf \"$HOME\"";  // nothing in it is an option or a command
  AudioClipPtr clip = VoiceLines::Get(line);
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->subtitle.empty());
  EXPECT_NEAR(clip->length(), 0.5f, 1e-3);  // 11025 samples at 22050 Hz
  EXPECT_NEAR(clip->samples()[100], 0.25f, 1e-3);
  std::ifstream text(dir / "text");
  std::string said((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
  EXPECT_EQ(said, line);
  std::ifstream args(dir / "args");
  std::string a((std::istreambuf_iterator<char>(args)), std::istreambuf_iterator<char>());
  // The text may travel only in the file; as an argument, its leading "-v" could be read as an
  // option.
  EXPECT_EQ(a.find(line), std::string::npos);
  EXPECT_TRUE(fs::exists(VoiceLines::CachePath(line)));

  // Next run: the cached file is used, the synthesiser is not needed.
  VoiceLines::ClearMemory();
  VoiceLines::SetSynthesizer("");
  // With memory cleared and no synthesiser set, an empty subtitle can only mean the WAV on disk
  // was read.
  EXPECT_TRUE(VoiceLines::Get(line)->subtitle.empty());
}

TEST_F(VoiceFixture, TheLinkedLibrarySpeaksIntoMemoryAndTheCache) {
  VoiceLines::ResetSynthesizer();
  if (VoiceLines::synthesizer() != "libespeak-ng") GTEST_SKIP() << "built without the espeak-ng library";
  AudioClipPtr clip = VoiceLines::Get("Defend yourself!");
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->subtitle.empty());  // speech, not the tone
  EXPECT_EQ(clip->spokenText, "Defend yourself!");
  EXPECT_GT(clip->length(), 0.4f);
  float peak = 0.0f;
  for (float v : clip->samples()) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0.05f);
  EXPECT_LE(peak, 1.0f);
  ASSERT_TRUE(fs::exists(VoiceLines::CachePath("Defend yourself!")));
  std::optional<std::vector<float>> cached = ReadWav(VoiceLines::CachePath("Defend yourself!"));
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->size(), clip->samples().size());
}

TEST_F(VoiceFixture, FailingSynthesizerFallsBackToTheTone) {
  fs::path script = dir / "broken-tts";
  {
    std::ofstream s(script);
    s << "#!/bin/sh\nexit 3\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  VoiceLines::SetSynthesizer(script.string());
  EXPECT_EQ(VoiceLines::Get("Level complete")->subtitle, "[voice] Level complete");
  // A cached tone would later be taken for speech, so a failed run must leave no file.
  EXPECT_FALSE(fs::exists(VoiceLines::CachePath("Level complete")));
}

}  // namespace
}  // namespace mech
