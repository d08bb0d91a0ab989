#include "platform/audio/audio_source.h"
#include "ui_motion/tw_multistrings_random_text.h"
#include "ui_motion/type_writer.h"
#include "ui_motion/utf8.h"
#include "ui_motion_fixture.h"

namespace mech::test {
namespace {

class TypewriterTest : public UiMotionTest {
 protected:
  // A label showing `text` when the reveal on it becomes active.
  TW_MultiStrings_RandomText& Reveal(const std::string& text, bool launch = true) {
    GameObject& go = Configured("Objective", [&](GameObject& o) {
      label = &o.AddComponent<Text>();
      label->text = text;
      o.AddComponent<TW_MultiStrings_RandomText>().LaunchOnStart = launch;
    });
    return *go.GetComponent<TW_MultiStrings_RandomText>();
  }
  // The typing sound of the gameplay scene.
  AudioSource& TypingSound() {
    AddGameplayController();
    auto& fx = engine.CreateObject("TypeWriterFX").AddComponent<AudioSource>(Clip("click", 0.03f));
    fx.playOnAwake = false;
    model->TypeWriterFX = Ref<AudioSource>(fx);
    return fx;
  }
  Text* label = nullptr;
};

std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += static_cast<char>('A' + i % 26);
  return s;
}

// One animation step every second frame (the step waits a part of a frame, then the next frame
// begins the next step). Up to 30 characters a letter settles every second step, beyond that at
// every step; the whole text stands after L settles.
TEST_F(TypewriterTest, ThirtyCharactersSettleEverySecondStepThirtyOneEveryStep) {
  struct Case {
    int length;
    float timeOut;
    int framesPerLetter;
  };
  for (Case c : {Case{30, 2.0f, 4}, Case{31, 1.0f, 2}}) {
    const std::string text = Letters(c.length);
    auto& reveal = Reveal(text);
    EXPECT_FLOAT_EQ(reveal.timeOut, c.timeOut);
    EXPECT_EQ(label->text, "");
    int shownBefore = 0;
    int frames = FramesUntil([&] {
      // Settled letters never flicker: the shown text always begins with the revealed part.
      EXPECT_EQ(label->text.substr(0, static_cast<size_t>(std::clamp(reveal.charIndex - 1, 0, c.length))),
                text.substr(0, static_cast<size_t>(std::clamp(reveal.charIndex - 1, 0, c.length))));
      EXPECT_EQ(label->text.size(), text.size());
      EXPECT_GE(reveal.charIndex, shownBefore);
      shownBefore = reveal.charIndex;
      return label->text == text;
    });
    EXPECT_NEAR(frames, c.length * c.framesPerLetter, 2) << c.length;
    // One more settle ends the reveal, and it stays over.
    Frames(2 * c.framesPerLetter + 2);
    EXPECT_EQ(reveal.charIndex, c.length + 1);
    Frames(10);
    EXPECT_EQ(label->text, text);
    EXPECT_FALSE(reveal.start);
    engine.DestroyImmediate(&reveal.gameObject());
  }
}

TEST_F(TypewriterTest, TheLastSettleMutesTheTypingSoundWhileTheClicksGoOn) {
  AudioSource& fx = TypingSound();
  const std::string objective = Letters(31);
  auto& reveal = Reveal(objective);
  auto& writer = engine.CreateObject("TypeWriter").AddComponent<TypeWriter>();
  writer.TypeText(label, objective, 0.07f, &fx);
  // Each click sets the pitch to 1: a pitch put back by hand after every frame counts them.
  int clicks = 0, clicksAfterMute = 0;
  for (int i = 0; i < 200; i++) {
    fx.pitch = 0.5f;
    Frames(1);
    if (fx.pitch == 1.0f) (fx.mute ? clicksAfterMute : clicks)++;
    if (!fx.mute) EXPECT_LT(reveal.charIndex, 31);
  }
  EXPECT_TRUE(fx.mute);
  EXPECT_EQ(label->text, objective);
  // 31 clicks over 31 x 0.07 s, the reveal done after about 62 frames (1.03 s).
  EXPECT_EQ(clicks + clicksAfterMute + 1, 31);  // the first click came with TypeText itself
  EXPECT_GT(clicksAfterMute, 10);
}

TEST_F(TypewriterTest, AnEmptyObjectiveShowsNothingAndMutesAtItsFirstSettle) {
  AudioSource& fx = TypingSound();
  Reveal("");
  int frames = FramesUntil([&] { return fx.mute; }, 20);
  EXPECT_NEAR(frames, 4, 1);  // timeOut 2: the second step settles
  Frames(10);
  EXPECT_EQ(label->text, "");
}

TEST_F(TypewriterTest, TheRevealRunsWithoutAGameplayController) {
  ASSERT_EQ(GameplayController::Instance(), nullptr);
  Reveal("Kill 10 enemies");
  EXPECT_GT(FramesUntil([&] { return label->text == "Kill 10 enemies"; }), 0);
}

// A frame of a very long text shows the settled letters and a bounded flicker after them, so its
// cost does not grow with the text; the end of the text still comes out whole.
TEST_F(TypewriterTest, ALongTextFlickersOnlyNearTheCursor) {
  const std::string text = Letters(100'000);
  auto& reveal = Reveal(text);
  Frames(40);
  ASSERT_GT(reveal.charIndex, 5);
  const size_t settled = static_cast<size_t>(reveal.charIndex - 1);
  EXPECT_EQ(label->text.substr(0, settled), text.substr(0, settled));
  EXPECT_LE(label->text.size(), static_cast<size_t>(reveal.charIndex) + 256);
  EXPECT_GE(label->text.size(), 256u);
  reveal.SkipTypewriter();
  EXPECT_LE(FramesUntil([&] { return label->text == text; }, 100), 6);
}

TEST_F(TypewriterTest, SkipLeavesOnlyTheLastCharacterToSettle) {
  const std::string text = Letters(20);
  auto& reveal = Reveal(text);
  Frames(8);
  ASSERT_LE(reveal.charIndex, 3);
  reveal.SkipTypewriter();
  EXPECT_EQ(reveal.charIndex, 19);
  EXPECT_LE(FramesUntil([&] { return label->text == text; }, 100), 6);
}

// Every line break of the text stays at its own index of the flickering text, the inserted
// breaks included in the count.
TEST_F(TypewriterTest, LineBreaksKeepTheirPlacesInTheFlickeringTail) {
  const std::string text = "ab\ncd\nefg";  // breaks at 2 and 5
  for (int revealed : {0, 3, 6}) {
    auto& reveal = Reveal(text, false);
    reveal.StartTypewriter();
    reveal.charIndex = revealed;
    Frames(1);
    std::u32string shown = utf8::Decode(label->text);
    const std::u32string original = utf8::Decode(text);
    std::vector<size_t> breaks;
    for (size_t i = 0; i < shown.size(); i++)
      if (shown[i] == U'\n') breaks.push_back(i);
    EXPECT_EQ(breaks, (std::vector<size_t>{2, 5})) << revealed;
    EXPECT_EQ(shown.substr(0, static_cast<size_t>(revealed)), original.substr(0, static_cast<size_t>(revealed)));
    EXPECT_EQ(shown.size(), original.size() + (revealed <= 2 ? 2 : revealed <= 5 ? 1 : 0)) << revealed;
    engine.DestroyImmediate(&reveal.gameObject());
  }
}

TEST_F(TypewriterTest, TypeTextClicksOncePerCharacterAtItsPace) {
  AudioSource& fx = TypingSound();
  auto& writer = engine.CreateObject("TypeWriter").AddComponent<TypeWriter>();
  std::vector<double> clicks;
  fx.pitch = 0.5f;
  writer.TypeText(nullptr, "øπ∆ab", 0.1f, &fx);  // five characters, not nine bytes
  if (fx.pitch == 1.0f) clicks.push_back(Time::unscaledTime());
  for (int i = 0; i < 60; i++) {
    fx.pitch = 0.5f;
    Frames(1);
    if (fx.pitch == 1.0f) clicks.push_back(Time::unscaledTime());
  }
  ASSERT_EQ(clicks.size(), 5u);
  for (size_t i = 1; i < clicks.size(); i++) EXPECT_NEAR(clicks[i] - clicks[i - 1], 0.1, 1.01 * kFrame);
}

}  // namespace
}  // namespace mech::test
