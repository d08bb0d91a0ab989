// The automation scripts of the movement kits (tests/platform/kits/scripts), played through the
// automation driver against the controllers' test scenes (registered at build indices 7 to 10), as
// `mechshift --headless --script` plays them where the binary registers those scenes. It lives with
// the app's tests because the driver is the app's.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/automation_driver.h"
#include "platform/core/binding_json.h"
#include "platform/kits/controllers/test_scene.h"
#include "platform/kits/controllers_fixture.h"

namespace mech::test {
namespace {

using Answers = std::vector<Json>;

struct ScriptCase {
  const char* file;
  int form;
  std::function<void(const Answers&)> check;
};

Vec3 Position(const Json& a) { return FromJson<Vec3>(a.at("position")); }
float Heading(const Json& a) { return DeltaAngle(0.0f, a.at("euler")[1].get<float>()); }

class KitScripts : public ControllersTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(KitScripts, ScriptMovesTheFormTheExpectedWay) {
  const ScriptCase& c = GetParam();
  kits::RegisterControllerTestScenes(7);
  app::DriverPorts ports;
  ports.key = [](const std::string& n, bool down) { Input::FeedKey(n, down); };
  ports.button = [](const std::string& n, bool down) { Input::FeedButton(n, down); };
  ports.axis = [this](const std::string& n, float v) { SetAxis(n, v); };
  app::AutomationDriver driver(engine, ports, kFrame);
  std::ifstream in(std::string(MECH_SOURCE_DIR) + "/tests/platform/kits/scripts/" + c.file);
  ASSERT_TRUE(in) << c.file;
  Answers answers;
  std::string line;
  while (std::getline(in, line) && !driver.quitRequested()) {
    if (line.empty()) continue;
    Json a = Json::parse(driver.Handle(line));
    if (Json::parse(line).value("cmd", "") == "scene") EXPECT_EQ(a.value("active", -1), 7 + c.form);
    ASSERT_TRUE(a.value("ok", false)) << line << " -> " << a.dump();
    // The readings of the script are the answers to its "get" lines.
    if (Json::parse(line).value("cmd", "") == "get") answers.push_back(a);
  }
  c.check(answers);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, KitScripts,
    ::testing::Values(ScriptCase{"robot_walk.jsonl", kits::kTestRobot,
                                 [](const Answers& a) {
                                   ASSERT_EQ(a.size(), 5u);
                                   // Forward on the stick walks away from the camera behind it (+Z)...
                                   EXPECT_GT(Position(a[1]).z - Position(a[0]).z, 6.0f);
                                   EXPECT_NEAR(Position(a[1]).x, Position(a[0]).x, 0.3f);
                                   EXPECT_TRUE(a[2]["value"].get<bool>());  // in the air after Space
                                   // ...and right on the stick goes right of that view.
                                   EXPECT_GT(Position(a[3]).x - Position(a[1]).x, 3.0f);
                                   EXPECT_TRUE(a[4]["value"].get<bool>());  // landed
                                 }},
                      ScriptCase{"car_drive.jsonl", kits::kTestCar,
                                 [](const Answers& a) {
                                   ASSERT_EQ(a.size(), 5u);
                                   EXPECT_GT(Position(a[1]).z - Position(a[0]).z, 12.0f);
                                   EXPECT_GT(a[2]["value"].get<float>(), 10.0f);
                                   EXPECT_GT(Heading(a[3]), 20.0f);  // turned right
                                   EXPECT_GT(Position(a[3]).x, Position(a[1]).x + 2.0f);
                                   // Braking: most of the speed gone in under a second, not yet reversing.
                                   EXPECT_LT(a[4]["value"].get<float>(), a[2]["value"].get<float>() * 0.5f);
                                   EXPECT_GT(a[4]["value"].get<float>(), -1.0f);
                                 }},
                      ScriptCase{"jet_fly.jsonl", kits::kTestJet,
                                 [](const Answers& a) {
                                   ASSERT_EQ(a.size(), 4u);
                                   EXPECT_GT(Position(a[1]).y - Position(a[0]).y, 8.0f);  // climbed
                                   EXPECT_GT(Heading(a[2]), 30.0f);                       // yawed right
                                   EXPECT_GT(Position(a[2]).x, Position(a[1]).x + 5.0f);
                                   EXPECT_EQ(a[3]["value"].get<int>(), 1);  // the C key switched the view
                                 }}),
    [](const auto& info) {
      std::string n = info.param.file;
      return n.substr(0, n.find('.'));
    });

}  // namespace
}  // namespace mech::test
