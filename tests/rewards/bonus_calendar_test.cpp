// The calendar file: the shipped one reads, and a broken one names the file, the day and the field.
#include "rewards/bonus_calendar.h"

#include <gtest/gtest.h>

namespace mech {
namespace {

// `days` is empty when loading fails, so it is checked before any use and the loader's error is
// printed instead. Index 1 is day 2, which pays 200.
TEST(BonusCalendar, TheShippedCalendarIsSevenDaysEndingInUnlockEverything) {
  CalendarLoadResult r = LoadBonusCalendar(DefaultBonusCalendarPath());
  ASSERT_TRUE(r.days) << r.error;
  ASSERT_EQ(r.days->size(), 7u);
  EXPECT_EQ(r.days->back().bonusType, BonusType::UnlockEverything);
  EXPECT_EQ((*r.days)[1].integer, 200);
}

// Days in messages count from 1: the bad second entry is reported as "day 2". The list that is
// empty and also has an extra field reports the extra field, so unknown fields are looked for
// first. A coin day without a number passes the range check but fails the rule that it must pay
// more than 0.
TEST(BonusCalendar, ABrokenCalendarNamesTheFileTheDayAndTheField) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"{", "cal.json: not valid JSON"},
      {R"({"days": 3})", "cal.json: field \"days\": must be a list of days"},
      {R"({"days": []})", "cal.json: field \"days\": the calendar needs at least one day"},
      {R"({"days": [], "extra": 1})", "cal.json: unknown field \"extra\""},
      {R"({"days": [{"bonusType": "Coins", "integer": 5}, {"bonusType": "Gems"}]})",
       "cal.json: day 2: field \"bonusType\": must be \"Coins\", \"Car\" or \"UnlockEverything\""},
      {R"({"days": [{"bonusType": "Coins", "integer": -5}]})",
       "cal.json: day 1: field \"integer\": must be a whole number from 0 to 1000000"},
      {R"({"days": [{"bonusType": "Coins", "integer": 2.5}]})",
       "cal.json: day 1: field \"integer\": must be a whole number from 0 to 1000000"},
      {R"({"days": [{"bonusType": "Coins"}]})",
       "cal.json: day 1: field \"integer\": a coin day needs a number of coins above 0"},
      {R"({"days": [{"integer": 5}]})", "cal.json: day 1: field \"bonusType\": missing"},
      {R"({"days": [{"bonusType": "Car", "colour": "red"}]})", "cal.json: day 1: unknown field \"colour\""},
  };
  for (const Case& c : cases) {
    // No file is opened here; the name only serves the messages.
    CalendarLoadResult r = ParseBonusCalendar(c.text, "cal.json");
    EXPECT_FALSE(r.days) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
  }
  // Only part of the message is compared, which leaves the wording around it open.
  EXPECT_NE(LoadBonusCalendar("/nonexistent/cal.json").error.find("cal.json: cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace mech
