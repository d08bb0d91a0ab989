#pragma once
// Accessors for the daily bonus keys. The names are fixed the first time the class is used.
#include <string>

namespace mech {

class Constants {
 public:
  static const std::string DAILY_BONUS_DONT_SHOW_AGAIN;
  static const std::string DAILY_BONUS_NUMBER;
  static const std::string DAILY_BONUS_LAST_TIME;

  static void SetDailyBonusDontShowAgain(int value);
  static int GetDailyBonusDontShowAgain();  // absent: 1
  static void SetDailyBonusNumber(int value);
  static int GetDailyBonusNumber();  // absent: 0
  static void SetDailyBonusLastTime(const std::string& value);
  static std::string GetDailyBonusLastTime();  // absent: empty
};

}  // namespace mech
