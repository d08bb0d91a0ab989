#pragma once
// Reveals a text letter by letter out of a flicker of random characters.
#include <random>
#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace mech {

enum class RandomCharsType { LowerCase = 0, UpperCase = 1, LowerUpperCase = 2, Digits = 3, Symbols = 4, All = 5 };

class TW_MultiStrings_RandomText : public Behaviour {
  MECH_COMPONENT(TW_MultiStrings_RandomText, Behaviour)

 public:
  bool LaunchOnStart = true;
  float timeOut = 1.0f;
  RandomCharsType Charstype = RandomCharsType::LowerCase;
  std::vector<std::string> MultiStrings{std::string()};
  std::string ORIGINAL_TEXT;
  float time = 0.0f;
  int charIndex = 0;
  int index_of_string = 0;
  bool start = false;
  std::vector<int> n_l_list;

  static const std::u32string& Alphabet(RandomCharsType type);

  void StartTypewriter();
  void SkipTypewriter();
  void NextString();
  void LastString();

  void OnEnable() override;
  void Update() override;
  static void Bind(TypeBinder<TW_MultiStrings_RandomText>& b);

 private:
  static constexpr int kNoiseWindow = 256;
  const std::u32string& Decoded();
  const std::string& SettledBytes(int letters);
  Sequence Step(bool lineBreakVariant);
  void CharIndexPlus(int length);
  void Display(const std::string& s);
  std::string decodedFrom_;
  std::u32string decoded_;
  std::string settled_;
  int settledLetters_ = 0;
  // The flicker is decoration: its own stream, so that what a label shows (and how long it is)
  // never shifts the game's random draws.
  std::minstd_rand flicker_{20261224u};
};

}  // namespace mech

MECH_ENUM_NAMES(mech::RandomCharsType, "LowerCase", "UpperCase", "LowerUpperCase", "Digits", "Symbols", "All")
