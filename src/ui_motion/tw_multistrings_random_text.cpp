#include "ui_motion/tw_multistrings_random_text.h"

#include <algorithm>

#include "gameplay/gameplay_controller.h"
#include "platform/core/binding_json.h"
#include "platform/ui/text.h"
#include "ui_motion/utf8.h"

namespace mech {

const std::u32string& TW_MultiStrings_RandomText::Alphabet(RandomCharsType type) {
  static const std::u32string alphabets[] = {
      U"abcdefghijklmnopqrstuvwxyz",
      U"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
      U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
      U"0123456789",
      U"øπ∆©∂ßåΩµ",
      U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#@$^*?~&",
  };
  return alphabets[static_cast<int>(type)];
}

void TW_MultiStrings_RandomText::Bind(TypeBinder<TW_MultiStrings_RandomText>& b) {
  b.Field("LaunchOnStart", &TW_MultiStrings_RandomText::LaunchOnStart)
      .Field("timeOut", &TW_MultiStrings_RandomText::timeOut)
      .Field("Charstype", &TW_MultiStrings_RandomText::Charstype)
      .Field("ORIGINAL_TEXT", &TW_MultiStrings_RandomText::ORIGINAL_TEXT)
      .Field("charIndex", &TW_MultiStrings_RandomText::charIndex)
      .Field("start", &TW_MultiStrings_RandomText::start)
      .Field("MultiStrings", &TW_MultiStrings_RandomText::MultiStrings)
      .Field("time", &TW_MultiStrings_RandomText::time)
      .Field("index_of_string", &TW_MultiStrings_RandomText::index_of_string)
      .ReadOnly("n_l_list", [](TW_MultiStrings_RandomText& t) { return t.n_l_list; })
      .Op("StartTypewriter", &TW_MultiStrings_RandomText::StartTypewriter)
      .Op("SkipTypewriter", &TW_MultiStrings_RandomText::SkipTypewriter)
      .Op("NextString", &TW_MultiStrings_RandomText::NextString)
      .Op("LastString", &TW_MultiStrings_RandomText::LastString);
}

void TW_MultiStrings_RandomText::Display(const std::string& s) {
  if (auto* t = GetComponent<Text>()) t->text = s;
}

void TW_MultiStrings_RandomText::OnEnable() {
  Text* t = GetComponent<Text>();
  std::string current = t ? t->text : std::string();
  if (MultiStrings.empty()) MultiStrings.emplace_back();
  MultiStrings[0] = current;
  ORIGINAL_TEXT = current;
  Display("");
  if (LaunchOnStart) StartTypewriter();
}

void TW_MultiStrings_RandomText::StartTypewriter() {
  start = true;
  timeOut = Decoded().size() <= 30 ? 2.0f : 1.0f;
  time = 0.0f;
  charIndex = 0;
}

void TW_MultiStrings_RandomText::SkipTypewriter() { charIndex = static_cast<int>(Decoded().size()) - 1; }

void TW_MultiStrings_RandomText::NextString() {
  if (MultiStrings.empty()) return;
  index_of_string = (index_of_string + 1) % static_cast<int>(MultiStrings.size());
  ORIGINAL_TEXT = MultiStrings[static_cast<size_t>(index_of_string)];
  start = true;
  time = 0.0f;
  charIndex = 0;
}

void TW_MultiStrings_RandomText::LastString() {
  if (MultiStrings.empty()) return;
  index_of_string = static_cast<int>(MultiStrings.size()) - 1;
  ORIGINAL_TEXT = MultiStrings.back();
  charIndex = static_cast<int>(Decoded().size()) - 1;
  start = true;
}

void TW_MultiStrings_RandomText::Update() {
  if (!start) return;
  StartSequence(Step(ORIGINAL_TEXT.find('\n') != std::string::npos));
}

void TW_MultiStrings_RandomText::CharIndexPlus(int length) {
  if (time >= timeOut) {
    time = 0.0f;
    charIndex++;
    if (charIndex >= length) {
      GameplayController* gc = GameplayController::Instance();
      if (gc && gc->gameplayModel && gc->gameplayModel->TypeWriterFX) gc->gameplayModel->TypeWriterFX->mute = true;
    }
  }
}

const std::u32string& TW_MultiStrings_RandomText::Decoded() {
  // A byte compare; decoding (and finding the breaks) happens only when the text changes.
  if (ORIGINAL_TEXT != decodedFrom_) {
    decodedFrom_ = ORIGINAL_TEXT;
    decoded_ = utf8::Decode(decodedFrom_);
    settled_.clear();
    settledLetters_ = 0;
    n_l_list.clear();
    for (size_t i = 0; i < decoded_.size(); i++)
      if (decoded_[i] == U'\n') n_l_list.push_back(static_cast<int>(i));
  }
  return decoded_;
}

// The first `letters` letters as text, kept between frames: the cursor moves a letter at a time,
// so a frame encodes at most the letters it gained.
const std::string& TW_MultiStrings_RandomText::SettledBytes(int letters) {
  if (letters < settledLetters_) {
    settled_.clear();
    settledLetters_ = 0;
  }
  if (letters > settledLetters_) {
    settled_ += utf8::Encode(
        decoded_.substr(static_cast<size_t>(settledLetters_), static_cast<size_t>(letters - settledLetters_)));
    settledLetters_ = letters;
  }
  return settled_;
}

Sequence TW_MultiStrings_RandomText::Step(bool lineBreakVariant) {
  start = false;
  const std::u32string& text = Decoded();
  const int length = static_cast<int>(text.size());
  if (charIndex == length + 1) co_return;
  const std::u32string& alphabet = Alphabet(Charstype);
  int shown = std::clamp(charIndex, 0, length);
  // The flicker covers the rest of a line-sized text, and the next kNoiseWindow letters of a longer
  // one, so that a frame costs the same whatever the length.
  int noiseEnd = std::min(length, shown + kNoiseWindow);
  std::u32string tail;
  for (int i = shown; i < noiseEnd; i++) tail.push_back(alphabet[flicker_() % alphabet.size()]);
  if (lineBreakVariant) {
    // Each break goes in at its own index of the string as it stands, earlier insertions
    // included, so the flickering tail shows a break at every position the text has one. Breaks
    // at or after the cursor fall in the tail.
    for (auto it = std::lower_bound(n_l_list.begin(), n_l_list.end(), charIndex); it != n_l_list.end(); ++it) {
      int p = *it;
      if (p >= noiseEnd) break;
      size_t at = std::min(tail.size(), static_cast<size_t>(p - shown));
      tail.insert(tail.begin() + static_cast<long>(at), U'\n');
    }
  }
  Display(SettledBytes(shown) + utf8::Encode(tail));
  time += 1.0f;
  co_await WaitRealSeconds{Time::unscaledDeltaTime() / 4.0f};
  CharIndexPlus(length);
  start = true;
}

}  // namespace mech
