// Analytics events: the readiness gate, blanks, errors and the local file of --analytics.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "menu_fixture.h"
#include "platform/core/binding_json.h"

namespace mech::test {
namespace {
// A copy of what the sink was given, since its arguments are references that need not last beyond
// the call.
struct Sent {
  std::string event;
  std::optional<AnalyticsParameter> parameter;
};
}  // namespace

TEST_F(MenuTest, AnalyticsEveryOperationSendsItsEvent) {
  std::vector<Sent> sent;
  AnalyticsSdk::SetSink([&sent](const std::string& e, const std::optional<AnalyticsParameter>& p) {
    sent.push_back({e, p});
  });
  struct Case {
    std::function<void()> call;
    std::string event;
    std::string parameter;  // empty: none
    // The comparison below also checks which alternative is held, so numbers are written as
    // int64_t. The value is not looked at when parameter is empty.
    std::variant<int64_t, std::string> value;
    bool logged;
  };
  const std::vector<Case> cases = {
      {[] { CustomAnalytics::logDesignEvent("USER STARTED LEVEL 3"); }, "USER_STARTED_LEVEL_3", "", int64_t{0}, true},
      {[] { CustomAnalytics::logLevelStarted("City Night", 4); }, "level_started_City_Night_4", "", int64_t{0}, true},
      {[] { CustomAnalytics::logLevelStarted("w", "Docks", 2); }, "level_started_Docks_2", "", int64_t{0}, true},
      {[] { CustomAnalytics::logLevelFailed("a b", 1); }, "level_failed_a_b_1", "", int64_t{0}, true},
      {[] { CustomAnalytics::logLevelFailed("w", "x", 9); }, "level_failed_x_9", "", int64_t{0}, true},
      {[] { CustomAnalytics::logLevelCompleted("x y", 7); }, "level_completed_x_y_7", "", int64_t{0}, true},
      {[] { CustomAnalytics::logLevelCompleted("w", "z", 8); }, "level_completed_z_8", "", int64_t{0}, true},
      {[] { CustomAnalytics::spent_virtual_currency("coins", 250); }, "spend_virtual_currency", "coins", int64_t{250},
       false},
      {[] { CustomAnalytics::earn_virtual_currency("coins", 1000); }, "earn_virtual_currency", "coins", int64_t{1000},
       false},
      {[] { CustomAnalytics::upgrade_item("Jet", "skin 3"); }, "item_updrade", "Jet", std::string("skin 3"), false},
  };
  for (const Case& c : cases) {
    // Each operation is tried first with the gate shut: it must send nothing and leave exactly one
    // line that says why.
    CustomAnalytics::AnalyticsOKToUse = false;
    sent.clear();
    Log::Clear();
    c.call();
    EXPECT_TRUE(sent.empty()) << c.event << " went out without the flag";
    EXPECT_EQ(Log::All().size(), 1u) << c.event;
    EXPECT_TRUE(Log::Contains("cannot be used")) << c.event;

    CustomAnalytics::AnalyticsOKToUse = true;
    // Without this, the refusal's line would still be in the log when the success line is looked
    // for.
    Log::Clear();
    c.call();
    ASSERT_EQ(sent.size(), 1u) << c.event;
    EXPECT_EQ(sent[0].event, c.event);
    EXPECT_EQ(sent[0].parameter.has_value(), !c.parameter.empty()) << c.event;
    if (sent[0].parameter) {
      EXPECT_EQ(sent[0].parameter->name, c.parameter);
      EXPECT_EQ(sent[0].parameter->value, c.value) << c.event;
    }
    // The three events with a parameter are sent without a log line of their own, which is why
    // logged is false for them.
    EXPECT_EQ(Log::Contains("Analytics: " + c.event), c.logged) << c.event;
  }
}

TEST_F(MenuTest, AnalyticsErrorIsLoggedAndGoesNoFurther) {
  CustomAnalytics::AnalyticsOKToUse = true;
  // This sink fails on every event. The error must be caught inside the call, since a failed
  // report may not stop the game.
  AnalyticsSdk::SetSink(
      [](const std::string&, const std::optional<AnalyticsParameter>&) { throw AnalyticsError("disk full"); });
  EXPECT_NO_THROW(CustomAnalytics::logDesignEvent("USER_FAILED_LEVEL_2"));
  EXPECT_TRUE(Log::Contains("Analytics: Error in Analytics: disk full"));
  // The line that names the event must not appear after a failure, so it stands only for events
  // that went out.
  EXPECT_FALSE(Log::Contains("Analytics: USER_FAILED_LEVEL_2"));
}

TEST_F(MenuTest, AnalyticsFileSinkAppendsOneJsonLinePerEvent) {
  // The process id in the name keeps test runs at the same time from writing to one file.
  auto dir = std::filesystem::temp_directory_path() / ("mech-analytics-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = (dir / "events.jsonl").string();
  // The sink appends, so a file left by an earlier run with the same id would spoil the count of
  // three.
  std::filesystem::remove(path);
  CustomAnalytics::AnalyticsOKToUse = true;
  AnalyticsSdk::SetSink(MakeAnalyticsFileSink(path));
  CustomAnalytics::logDesignEvent("USER STARTED OPEN WORLD");
  CustomAnalytics::earn_virtual_currency("coins", 10);
  AnalyticsSdk::SetSink(MakeAnalyticsFileSink(path));  // a second run appends
  CustomAnalytics::upgrade_item("Robot", "skin 2");
  // The second sink is still set while the file is read, so each event must have reached the file
  // by the time its call returned.
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "USER_STARTED_OPEN_WORLD");
  EXPECT_FALSE(lines[0].contains("parameter"));
  // The amount stays a JSON number, while the item name in the next event is a string.
  EXPECT_EQ(lines[1]["parameter"], (nlohmann::json{{"name", "coins"}, {"value", 10}}));
  EXPECT_EQ(lines[2]["parameter"]["value"], "skin 2");
  for (auto& l : lines) EXPECT_TRUE(l["time"].is_string() && !l["time"].get<std::string>().empty());
  // A missing directory is reported when the sink is made, not later when the first event is lost.
  EXPECT_THROW(MakeAnalyticsFileSink((dir / "missing" / "x.jsonl").string()), AnalyticsError);
  // Lets go of the file before its directory is removed.
  AnalyticsSdk::SetSink({});
  std::filesystem::remove_all(dir);
}

}  // namespace mech::test
