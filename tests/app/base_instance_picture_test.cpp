// Instanced batches drawn from a base instance and drawn the way a context without base instances
// draws them (each batch re-pointing its instance attributes) give the same picture to the byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "run_binary.h"

namespace mech::test {
namespace {

bool HaveVirtualDisplay() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Picture {
  std::string png, log;
};

Picture Draw(const char* scene, double seconds, const char* baseInstance) {
  ScratchDir data(std::string("base-instance-") + baseInstance);
  const std::string png = (data.path() / "shot.png").string();
  BinaryRun run = RunBinaryPrefixed("xvfb-run -a -s \"-screen 0 640x360x24\"",
                                    std::string("--seed 9 --size 640x360 --dynamic-resolution off --scene ") + scene +
                                        " --base-instance " + baseInstance + " --data-dir " + data.string(),
                                    {R"({"cmd":"step","seconds":)" + std::to_string(seconds) + "}",
                                     R"({"cmd":"screenshot","file":")" + png + R"("})", R"({"cmd":"quit"})"});
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  return {ReadFile(png), ReadFile(data.path() / "mechshift.log")};
}

TEST(BaseInstancePictureTest, BaseInstancesAndRePointedAttributesDrawTheSamePicture) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  struct Case {
    const char* scene;
    double seconds;  // of play before the picture: the level's city is in view by then
  };
  for (const Case& c : {Case{"7", 0.5}, Case{"1", 5.0}}) {
    Picture on = Draw(c.scene, c.seconds, "on"), off = Draw(c.scene, c.seconds, "off");
    if (on.log.find("the context has no base instances") != std::string::npos)
      GTEST_SKIP() << "this OpenGL has no base instances: both runs re-point";
    EXPECT_NE(on.log.find("render: instanced draws start at a base instance"), std::string::npos) << on.log;
    EXPECT_NE(off.log.find("render: instanced draws re-point their instance attributes (base instances switched off)"),
              std::string::npos)
        << off.log;
    ASSERT_GT(on.png.size(), 1000u) << "scene " << c.scene;
    EXPECT_TRUE(on.png == off.png) << "scene " << c.scene << ": the pictures differ";
  }
}

}  // namespace
}  // namespace mech::test
