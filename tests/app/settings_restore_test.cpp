// The settings outlive the run: changed through the protocol in one start of the binary, they are
// read back (from the systems they drive) in the next start on the same data folder; a value the
// store holds in a broken form gives way to its default with a warning naming the key.
#include <gtest/gtest.h>

#include "run_binary.h"

namespace mech::test {
namespace {

using nlohmann::json;

json Set(const std::string& field, const json& value) {
  return {{"cmd", "set"}, {"component", "SettingsModel"}, {"field", field}, {"value", value}};
}
json Get(const std::string& field) { return {{"cmd", "get"}, {"component", "SettingsModel"}, {"field", field}}; }

TEST(SettingsRestoreTest, SettingsChangedInOneRunAreThereAtTheNextStart) {
  ScratchDir data("settings-restore");
  const std::string args = "--headless --scene 0 --seed 3 --data-dir " + data.string();
  const std::vector<std::pair<std::string, json>> changes = {
      {"musicVolume", 0.3},     {"effectsVolume", 0.6}, {"fullscreen", true},        {"resolution", "1600x900"},
      {"vsync", false},         {"renderScale", 0.75},  {"dynamicResolution", true}, {"mouseSensitivity", 1.5},
      {"invertY", true},        {"subtitles", false},   {"showFps", true},           {"uiScale", 1.1},
      {"colourBlindHud", true},
  };
  std::vector<std::string> first = {json{{"cmd", "step"}, {"frames", 2}}.dump()};
  for (auto& [field, value] : changes) first.push_back(Set(field, value).dump());
  // A value broken in the store: text where a number belongs.
  first.push_back(R"({"cmd":"prefs","op":"set_text","key":"MouseSensitivity","value":"fast"})");
  first.push_back(R"({"cmd":"quit"})");
  BinaryRun one = RunBinary(args, first);
  ASSERT_EQ(one.exitCode, 0) << one.stderrText;
  for (size_t i = 1; i + 2 < one.answers.size(); i++) EXPECT_EQ(one.answers[i]["ok"], true) << one.rawLines[i];

  std::vector<std::string> second = {json{{"cmd", "step"}, {"frames", 2}}.dump()};
  for (auto& change : changes) second.push_back(Get(change.first).dump());
  second.push_back(R"({"cmd":"quit"})");
  BinaryRun two = RunBinary(args, second);
  ASSERT_EQ(two.exitCode, 0) << two.stderrText;
  ASSERT_EQ(two.answers.size(), changes.size() + 2) << two.stderrText;
  for (size_t i = 0; i < changes.size(); i++) {
    const auto& [field, value] = changes[i];
    const json& answer = two.answers[i + 1]["value"];
    if (field == "mouseSensitivity") {
      EXPECT_EQ(answer, 1.0) << "a broken stored value reads as the default";
    } else if (value.is_number_float()) {
      EXPECT_NEAR(answer.get<double>(), value.get<double>(), 1e-6) << field;
    } else {
      EXPECT_EQ(answer, value) << field;
    }
  }
  EXPECT_NE(two.stderrText.find("\"MouseSensitivity\" is not valid"), std::string::npos) << two.stderrText;
}

}  // namespace
}  // namespace mech::test
