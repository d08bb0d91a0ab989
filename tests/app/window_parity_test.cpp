// The same script gives the same game state with and without a window: the window only presents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "run_binary.h"

namespace mech::test {
namespace {

bool HaveVirtualDisplay() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(WindowParityTest, HeadlessAndWindowedRunsOfOneScriptAgree) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  std::vector<std::string> script = {R"({"cmd":"step","seconds":1})",
                                     R"({"cmd":"axis","name":"Vertical","value":1})",
                                     R"({"cmd":"axis","name":"Horizontal","value":0.5})",
                                     R"({"cmd":"step","seconds":2})",
                                     R"({"cmd":"key","name":"Space","state":"tap"})",
                                     R"({"cmd":"step","seconds":1})",
                                     R"({"cmd":"get","path":"Player"})",
                                     R"({"cmd":"time"})",
                                     R"({"cmd":"quit"})"};
  for (const char* scene : {"7", "8"}) {
    ScratchDir a("parity-a"), b("parity-b");
    BinaryRun headless =
        RunBinary(std::string("--headless --seed 9 --scene ") + scene + " --data-dir " + a.string(), script);
    BinaryRun windowed =
        RunBinaryPrefixed("xvfb-run -a -s \"-screen 0 640x360x24\"",
                          std::string("--seed 9 --scene ") + scene + " --data-dir " + b.string(), script);
    ASSERT_EQ(headless.exitCode, 0) << headless.stderrText;
    ASSERT_EQ(windowed.exitCode, 0) << windowed.stderrText;
    ASSERT_EQ(headless.rawLines.size(), script.size());
    ASSERT_EQ(windowed.rawLines.size(), script.size());
    // Every answer, positions included, to the last digit.
    for (size_t i = 0; i < script.size(); i++)
      EXPECT_EQ(headless.rawLines[i], windowed.rawLines[i]) << "scene " << scene << ", " << script[i];
  }
}

// The bot plays the first level of the city for 20 s (its first kill among them): the window's pass over the whole city
// (its culling, occlusion, blob shadows' rays and UI) changes nothing it then reads back, to the digit.
TEST(WindowParityTest, TheBotPlaysTheSameLevelHeadlessAndInAWindow) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  std::vector<std::string> script;
  for (int i = 0; i < 4; i++)
    for (const char* line : {R"({"cmd":"step","seconds":5})", R"({"cmd":"get","component":"PlayerController"})",
                             R"({"cmd":"get","component":"GameplayController","field":"currentHealth"})",
                             R"({"cmd":"get","component":"GameplayController","field":"currentTargetAchieved"})",
                             R"({"cmd":"count","component":"Patrol"})"})
      script.push_back(line);
  script.push_back(R"({"cmd":"time"})");
  script.push_back(R"({"cmd":"quit"})");
  ScratchDir a("bot-parity-a"), b("bot-parity-b");
  const std::string args = "--autoplay --seed 1 --scene 1 --data-dir ";
  BinaryRun headless = RunBinary("--headless " + args + a.string(), script);
  BinaryRun windowed =
      RunBinaryPrefixed("xvfb-run -a -s \"-screen 0 640x360x24\"", "--size 640x360 " + args + b.string(), script);
  ASSERT_EQ(headless.exitCode, 0) << headless.stderrText;
  ASSERT_EQ(windowed.exitCode, 0) << windowed.stderrText;
  ASSERT_EQ(headless.rawLines.size(), script.size());
  ASSERT_EQ(windowed.rawLines.size(), script.size());
  for (size_t i = 0; i < script.size(); i++)
    EXPECT_EQ(headless.rawLines[i], windowed.rawLines[i]) << "line " << i << ": " << script[i];
  // The bot was in play: its form answered, it moved, and it shot a soldier.
  EXPECT_EQ(headless.answers[6]["ok"], true) << headless.rawLines[6];
  EXPECT_NE(headless.rawLines[6], headless.rawLines[16]);
  EXPECT_GE(headless.answers[18].value("value", 0), 1) << "no kill in 20 s: " << headless.rawLines[18];
}

// A window keeps a copy of its frames only for a script that may ask for one; a script file that
// does ask gets the frame it just drew, at the window's size.
TEST(WindowParityTest, AScriptThatAsksForAScreenshotGetsTheFrame) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  ScratchDir data("shot");
  const std::string png = (data.path() / "shot.png").string();
  BinaryRun run = RunBinaryPrefixed(
      "xvfb-run -a -s \"-screen 0 640x360x24\"", "--seed 9 --scene 7 --size 640x360 --data-dir " + data.string(),
      {R"({"cmd":"step","seconds":0.5})", R"({"cmd":"screenshot","file":")" + png + R"("})", R"({"cmd":"quit"})"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  ASSERT_EQ(run.answers.size(), 3u);
  EXPECT_EQ(run.answers[1]["ok"], true) << run.rawLines[1];
  std::ifstream file(png, std::ios::binary);
  ASSERT_TRUE(file) << png;
  unsigned char header[24] = {};
  file.read(reinterpret_cast<char*>(header), sizeof header);
  auto be32 = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
  EXPECT_EQ(be32(16), 640);  // the PNG header's width and height
  EXPECT_EQ(be32(20), 360);
}

}  // namespace
}  // namespace mech::test
