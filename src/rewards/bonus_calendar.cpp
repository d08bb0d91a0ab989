/*
 * Reads the bonus calendar from JSON and checks it strictly, so that a mistake is reported with
 * its place instead of being passed over. Loading reads the whole file and hands the text to the
 * parser, which stops at the first fault. A result carries either the days or an error, not both.
 */
#include "rewards/bonus_calendar.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "foundation/data_files.h"
#include "platform/core/binding_json.h"

namespace mech {

CalendarLoadResult ParseBonusCalendar(const std::string& text, const std::string& fileName) {
  using Json = nlohmann::json;
  CalendarLoadResult r;
  auto fail = [&](const std::string& what) {
    r.error = fileName + ": " + what;
    return r;
  };
  // With exceptions turned off, bad text yields a discarded value, which the next line tests.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object() || !doc.contains("days") || !doc["days"].is_array())
    return fail("field \"days\": must be a list of days");
  for (const auto& [key, value] : doc.items())
    if (key != "days") return fail("unknown field \"" + key + "\"");
  if (doc["days"].empty()) return fail("field \"days\": the calendar needs at least one day");
  std::vector<CalendarDay> days;
  int n = 0;
  for (const Json& d : doc["days"]) {
    // Days are counted from 1 in messages: the first list entry is "day 1".
    std::string where = "day " + std::to_string(++n) + ": ";
    if (!d.is_object()) return fail(where + "must be an object");
    CalendarDay day;
    for (const auto& [key, value] : d.items()) {
      if (key == "bonusType") {
        // A value that is not a string becomes an empty name, which leads to the same error as an
        // unknown name.
        std::string name = value.is_string() ? value.get<std::string>() : std::string();
        bool known = false;
        for (BonusType t : {BonusType::Coins, BonusType::Car, BonusType::UnlockEverything})
          if (name == EnumName(t)) day.bonusType = t, known = true;
        if (!known) return fail(where + "field \"bonusType\": must be \"Coins\", \"Car\" or \"UnlockEverything\"");
      } else if (key == "integer") {
        // The type is tested first, and the range is compared as long long, so a huge number is
        // refused before it is narrowed to int.
        if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > kMaxBonusCoins)
          return fail(where + "field \"integer\": must be a whole number from 0 to " + std::to_string(kMaxBonusCoins));
        day.integer = value.get<int>();
      } else {
        return fail(where + "unknown field \"" + key + "\"");
      }
    }
    if (!d.contains("bonusType")) return fail(where + "field \"bonusType\": missing");
    // Checked after all keys are read, since they may come in either order. A coin day without
    // "integer" keeps the default 0 and is refused here.
    if (day.bonusType == BonusType::Coins && day.integer <= 0)
      return fail(where + "field \"integer\": a coin day needs a number of coins above 0");
    days.push_back(day);
  }
  r.days = std::move(days);
  return r;
}

CalendarLoadResult LoadBonusCalendar(const std::string& path) {
  std::ifstream in(path);
  std::string name = std::filesystem::path(path).filename().string();
  if (!in) return {std::nullopt, name + ": cannot be read (" + path + ")"};
  std::string text{std::istreambuf_iterator<char>(in), {}};
  return ParseBonusCalendar(text, name);
}

std::string DefaultBonusCalendarPath() { return ShippedDataFile("MECHSHIFT_DAILY_BONUS", "daily_bonus.json"); }

}  // namespace mech
