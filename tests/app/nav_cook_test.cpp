// The build cooks the city's walkable surface with the binary; a fresh start then reads it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/run_binary.h"
#include "content/city/city.h"
#include "platform/core/runtime.h"
#include "platform/nav/nav_baked_data.h"
#include "platform/nav/navigation_world.h"

namespace mech {
namespace {

namespace fs = std::filesystem;

std::vector<char> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::vector<fs::path> Surfaces(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().filename().string().rfind("navmesh-", 0) == 0) out.push_back(e.path());
  return out;
}

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NavCook, TheCookedCityIsTheSurfaceAFreshBakeMakesAndAFirstStartReadsIt) {
  test::ScratchDir scratch("nav-cook");
  const fs::path cooked = scratch.path() / "cooked";
  fs::create_directories(cooked);
  std::ofstream(cooked / "navmesh-0123456789abcdef.bin") << "a layout the game no longer builds";
  ASSERT_EQ(Shell(std::string(MECHSHIFT_BIN) + " --bake-nav " + cooked.string() + " >/dev/null 2>&1"), 0);
  const std::vector<fs::path> files = Surfaces(cooked);
  ASSERT_EQ(files.size(), 1u) << "one city, one surface, the stale file gone";

  // The same city baked here, from nothing: the same key (the file's name) and the same bytes.
  Log::SetEcho(false);
  NavigationWorld::ClearMemoryCache();
  {
    Engine engine;
    content::BuildCity(engine);
    NavigationWorld& nav = engine.System<NavigationWorld>();
    nav.SetCacheDirectory(scratch.path() / "fresh");
    const NavBakeResult bake = nav.Bake();
    ASSERT_EQ(bake.source, NavBakeSource::Baked);
    const fs::path fresh = NavCacheFilePath(scratch.path() / "fresh", bake.layoutHash);
    EXPECT_EQ(files.front().filename(), fresh.filename());
    EXPECT_TRUE(ReadAll(files.front()) == ReadAll(fresh)) << "cooked and fresh bakes differ";
  }

  // A first start of the level with an empty data folder takes the cooked surface and writes no
  // cache of its own.
  const fs::path data = scratch.path() / "data";
  ASSERT_EQ(Shell("MECHSHIFT_NAVMESH_DIR=" + cooked.string() + " " + std::string(MECHSHIFT_BIN) +
                  " --headless --unpaced --scene 1 --quit-after 0.05 --data-dir " + data.string() + " >/dev/null 2>&1"),
            0);
  std::ifstream logFile(data / "mechshift.log");
  const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("from the shipped bake"), std::string::npos) << log;
  EXPECT_TRUE(Surfaces(data / "navmesh-cache").empty());
}

}  // namespace
}  // namespace mech
