/*
 * Keeps the daily bonus state in Prefs, one key per value, with the getters supplying the
 * defaults.
 */
#include "foundation/constants.h"

#include "platform/store/prefs.h"

namespace mech {

// The key strings, trailing underscores included, identify saved values; changing one loses touch
// with them. They are built during static initialisation, so other files' static initialisers must
// not rely on them.
const std::string Constants::DAILY_BONUS_DONT_SHOW_AGAIN = "DAILY_BONUS_DONT_SHOW_AGAIN";
const std::string Constants::DAILY_BONUS_NUMBER = "DAILY_BONUS_NUMBER_";
const std::string Constants::DAILY_BONUS_LAST_TIME = "DAILY_BONUS_LAST_TIME_";

void Constants::SetDailyBonusDontShowAgain(int value) { Prefs::SetInt(DAILY_BONUS_DONT_SHOW_AGAIN, value); }
int Constants::GetDailyBonusDontShowAgain() { return Prefs::GetInt(DAILY_BONUS_DONT_SHOW_AGAIN, 1); }
void Constants::SetDailyBonusNumber(int value) { Prefs::SetInt(DAILY_BONUS_NUMBER, value); }
int Constants::GetDailyBonusNumber() { return Prefs::GetInt(DAILY_BONUS_NUMBER, 0); }
void Constants::SetDailyBonusLastTime(const std::string& value) { Prefs::SetString(DAILY_BONUS_LAST_TIME, value); }
std::string Constants::GetDailyBonusLastTime() { return Prefs::GetString(DAILY_BONUS_LAST_TIME); }

}  // namespace mech
