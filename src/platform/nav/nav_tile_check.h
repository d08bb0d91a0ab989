#pragma once
// Whether a packed Detour tile read from a file is safe to hand to the navigation library. Detour
// trusts a tile's counts and indices as they are, so a file damaged on disk (or edited by hand)
// would make it read and write outside the tile; this walks the tile the way Detour will.
#include <cstddef>
#include <string>

namespace mech {

// Empty when the tile is sound; otherwise what is wrong with it, for a log line.
std::string CheckNavTile(const unsigned char* data, size_t size, int maxPolysPerTile);

}  // namespace mech
