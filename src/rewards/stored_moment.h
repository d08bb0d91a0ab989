#pragma once
// Reading a moment the game stored as a date stamp. A stamp that cannot be read (not a number, or
// further ahead of now than the game could ever have written) is answered as unreadable rather
// than as some moment: a made-up moment would hand out rewards at every start or hold a
// countdown still for good.
#include <optional>
#include <string>

#include "platform/store/date_time.h"

namespace mech {

struct StoredMoment {
  bool present = false;           // the key exists
  std::optional<DateTime> value;  // set when present and readable
  std::string text;               // what the key holds
};

// `latestPlausible`: the furthest ahead of now a stamp written by the game can lie.
StoredMoment ReadStoredMoment(const std::string& key, DateTime now, TimeSpan latestPlausible);
// The same judgement on what a key was read to hold (`present` false: the key is absent).
StoredMoment JudgeStoredMoment(bool present, std::string text, DateTime now, TimeSpan latestPlausible);

}  // namespace mech
