#pragma once
// The daily bonus calendar as data (data/daily_bonus.json): the days in order, each with its kind
// and, for coins, the amount.
#include <optional>
#include <string>
#include <vector>

#include "rewards/daily_bonus.h"

namespace mech {

struct CalendarDay {
  BonusType bonusType = BonusType::Coins;
  int integer = 0;
};

struct CalendarLoadResult {
  std::optional<std::vector<CalendarDay>> days;
  std::string error;  // names the file, the day and the field
};

inline constexpr int kMaxBonusCoins = 1'000'000;

CalendarLoadResult ParseBonusCalendar(const std::string& text, const std::string& fileName);
CalendarLoadResult LoadBonusCalendar(const std::string& path);
// MECHSHIFT_DAILY_BONUS, else data/daily_bonus.json beside the binary or in the source tree.
std::string DefaultBonusCalendarPath();

}  // namespace mech
