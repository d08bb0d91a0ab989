/*
 * Bakes the navigation surfaces by loading each registered scene in a headless engine whose
 * navigation cache is the output folder. It clears old surfaces first, notes the layout hash of
 * every successful bake, then checks that each hash has its file. A scene that fails does not stop
 * the others, but it makes the exit code 1.
 */
#include "app/nav_cook.h"

#include <stdlib.h>

#include <cstdio>
#include <set>
#include <string>

#include "app/game_setup.h"
#include "foundation/data_files.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/nav/nav_baked_data.h"
#include "platform/nav/navigation_world.h"
#include "platform/store/prefs.h"

namespace mech::app {

namespace fs = std::filesystem;

std::filesystem::path ShippedNavigationFolder() { return ShippedDataFile("MECHSHIFT_NAVMESH_DIR", "navmesh"); }

int CookNavigation(const AppOptions& options, const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "mechshift: --bake-nav: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  // Surfaces of layouts the game no longer builds would only be shipped for nothing.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Only names that start with "navmesh-" are removed, so other files in the folder stay.
    if (name.rfind("navmesh-", 0) == 0) fs::remove(entry.path(), ec);
  }
  // Nobody's progress or cache takes part: the scenes are built from a scratch data folder.
  std::string pattern = (fs::temp_directory_path() / "mechshift-cook-XXXXXX").string();
  // mkdtemp writes the unique name over the X characters in place, so pattern holds the real path
  // from here on.
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "mechshift: --bake-nav: cannot make a scratch folder in %s\n",
                 fs::temp_directory_path().c_str());
    return 1;
  }
  const fs::path scratch = pattern;
  Application::SetHeadless(true);
  Prefs::Open(scratch.string());
  // A fixed seed keeps random choices in the scenes the same from one cook to the next.
  Random::InitState(1);
  int rc = 0;
  std::set<uint64_t> layouts;
  {
    // This scope destroys the engine and its scenes before the store is closed and the scratch
    // folder deleted.
    Engine engine;
    NavigationWorld& nav = engine.System<NavigationWorld>();
    nav.SetCacheDirectory(folder);
    RegisterGame(options);
    for (int scene : SceneRegistry::BuildIndices()) {
      // Taken by value, because loading the scene can change the record that lastBake refers to.
      const NavBakeResult before = nav.lastBake();
      engine.LoadSceneNow(scene);
      const NavBakeResult& bake = nav.lastBake();
      // A scene that bakes nothing leaves the record unchanged, so a difference in any of the
      // three fields counts as a bake.
      const bool baked = bake.layoutHash != before.layoutHash || bake.source != before.source ||
                         bake.milliseconds != before.milliseconds;
      if (!baked) continue;
      if (!bake.ok) {
        std::fprintf(stderr, "mechshift: --bake-nav: scene %d baked no walkable surface\n", scene);
        rc = 1;
        continue;
      }
      // Scenes that share a layout count once, as they share one file.
      layouts.insert(bake.layoutHash);
    }
  }
  for (uint64_t hash : layouts) {
    if (!fs::exists(NavCacheFilePath(folder, hash), ec)) {
      std::fprintf(stderr, "mechshift: --bake-nav: %s was not written\n", NavCacheFilePath(folder, hash).c_str());
      rc = 1;
    }
  }
  Prefs::Close();
  fs::remove_all(scratch, ec);
  if (layouts.empty()) {
    std::fprintf(stderr, "mechshift: --bake-nav: no scene bakes a walkable surface\n");
    return 1;
  }
  if (rc == 0) std::printf("cooked %zu navigation surface(s) into %s\n", layouts.size(), folder.c_str());
  return rc;
}

}  // namespace mech::app
