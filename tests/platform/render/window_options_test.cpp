// The window's command-line options (the window itself needs a display and is not tested here).
#include <gtest/gtest.h>

#include "platform/backend/sdl/sdl_window.h"

namespace mech {
namespace {

TEST(WindowOptions, ReadsSizeAndModeAndRefusesNonsense) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int width, height;
    bool fullscreen;
  };
  const Case cases[] = {
      {{}, true, 1280, 720, false},
      {{"--size", "800x600"}, true, 800, 600, false},
      {{"--size=1920x1080", "--fullscreen"}, true, 1920, 1080, true},
      {{"--fullscreen", "--windowed"}, true, 1280, 720, false},        // the last one wins
      {{"--level", "3", "--size", "640x480"}, true, 640, 480, false},  // others' flags pass by
      {{"--size", "800"}, false, 1280, 720, false},
      {{"--size", "800x600x2"}, false, 1280, 720, false},
      {{"--size", "10x10"}, false, 1280, 720, false},
      {{"--size"}, false, 1280, 720, false},
  };
  for (const Case& c : cases) {
    WindowOptions o;
    std::string error;
    EXPECT_EQ(o.Parse(c.args, &error), c.ok) << testing::PrintToString(c.args);
    EXPECT_EQ(error.empty(), c.ok) << error;
    if (!c.ok) continue;
    EXPECT_EQ(o.width, c.width);
    EXPECT_EQ(o.height, c.height);
    EXPECT_EQ(o.fullscreen, c.fullscreen);
  }
}

}  // namespace
}  // namespace mech
