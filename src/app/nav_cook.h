#pragma once
// The build's cooking step for navigation: `mechshift --bake-nav FOLDER` loads every scene once,
// headless and with a scratch data folder, and writes the walkable surface each one bakes into
// FOLDER under its layout's digest, so that a fresh install reads it instead of running the bake.
#include <filesystem>

#include "app/options.h"

namespace mech::app {

// Replaces the surfaces in `folder`; 0 when every baked layout was written, 1 otherwise.
int CookNavigation(const AppOptions& options, const std::filesystem::path& folder);

// Where the game finds the cooked surfaces: MECHSHIFT_NAVMESH_DIR, else data/navmesh beside the
// binary or where it is installed.
std::filesystem::path ShippedNavigationFolder();

}  // namespace mech::app
