// A run given its own data folder keeps to it from the first line to the last: the scene's
// teardown at exit must not open the player's default store.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/run_binary.h"

namespace mech {
namespace {

namespace fs = std::filesystem;

TEST(DataDir, ARunWithItsOwnFolderNeverTouchesTheDefaultOne) {
  test::ScratchDir scratch("data-dir");
  const fs::path xdg = scratch.path() / "xdg", home = scratch.path() / "home", data = scratch.path() / "data";
  for (const char* scene : {"0", "1"}) {
    SCOPED_TRACE(scene);
    const std::string command = "XDG_DATA_HOME=" + xdg.string() + " HOME=" + home.string() + " " +
                                std::string(MECHSHIFT_BIN) + " --headless --unpaced --scene " + scene +
                                " --quit-after 0.05 --data-dir " + data.string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite"));
    EXPECT_FALSE(fs::exists(xdg / "mechshift")) << "the default store was opened";
    EXPECT_FALSE(fs::exists(home / ".local" / "share" / "mechshift")) << "the default store was opened";
  }
}

}  // namespace
}  // namespace mech
