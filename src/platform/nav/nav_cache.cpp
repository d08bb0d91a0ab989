// The layout cache. A level rebuilds the same city every time it loads, so the surface baked for a
// layout is kept by the digest of its geometry and settings: in memory for this run, and in a file
// per layout when the caller names a folder.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <mutex>
#include <sstream>
#include <string>

#include "platform/nav/nav_baked_data.h"
#include "platform/nav/nav_tile_check.h"

namespace mech {

namespace {

// Bumped whenever the bake or the file layout changes, so old files stop being read.
constexpr uint32_t kFormatVersion = 3;
constexpr char kMagic[4] = {'M', 'N', 'A', 'V'};
constexpr size_t kMemoryEntries = 8;
// Bounds a file must keep to before anything in it is believed; a city bake is a few megabytes.
constexpr uintmax_t kMaxFileBytes = uintmax_t{256} << 20;
// Detour's 32-bit polygon references hold the tile and polygon indices in 22 bits between them.
constexpr int64_t kMaxTilesTimesPolys = int64_t{1} << 22;
constexpr size_t kBodyHeaderBytes = 3 * sizeof(float) + 2 * sizeof(float) + 4 * sizeof(int) + sizeof(uint32_t);

struct Fnv1a {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};

std::mutex g_memoryMutex;
std::list<std::pair<uint64_t, std::shared_ptr<const NavBakedData>>> g_memory;  // most recent first

template <class T>
void Put(std::ostream& o, const T& v) {
  o.write(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
bool Get(std::istream& i, T& v) {
  return static_cast<bool>(i.read(reinterpret_cast<char*>(&v), sizeof v));
}

}  // namespace

uint64_t HashLayout(const NavGeometry& g, const NavBakeSettings& s) {
  // The file format's version is not part of the key: a file of an older format keeps its name,
  // so it is found, named in the log and replaced, instead of lying about unseen.
  Fnv1a f;
  f.Value(s.agentRadius);
  f.Value(s.agentHeight);
  f.Value(s.agentMaxClimb);
  f.Value(s.agentMaxSlope);
  f.Value(s.cellSize);
  f.Value(s.cellHeight);
  f.Value(s.tileSize);
  f.Value(s.minRegionSize);
  f.Value(s.mergeRegionSize);
  f.Value(s.maxEdgeLength);
  f.Value(s.maxSimplificationError);
  f.Value(s.detailSampleDistance);
  f.Value(s.detailSampleMaxError);
  f.Value(g.verts.size());
  f.Bytes(g.verts.data(), g.verts.size() * sizeof(float));
  f.Value(g.tris.size());
  f.Bytes(g.tris.data(), g.tris.size() * sizeof(int));
  f.Bytes(g.walkable.data(), g.walkable.size());
  return f.h;
}

std::shared_ptr<const NavBakedData> FindInMemoryCache(uint64_t hash) {
  std::lock_guard lock(g_memoryMutex);
  for (auto it = g_memory.begin(); it != g_memory.end(); ++it) {
    if (it->first != hash) continue;
    g_memory.splice(g_memory.begin(), g_memory, it);
    return g_memory.front().second;
  }
  return nullptr;
}

void StoreInMemoryCache(uint64_t hash, std::shared_ptr<const NavBakedData> data) {
  std::lock_guard lock(g_memoryMutex);
  g_memory.remove_if([&](const auto& e) { return e.first == hash; });
  g_memory.emplace_front(hash, std::move(data));
  while (g_memory.size() > kMemoryEntries) g_memory.pop_back();
}

void ClearNavMemoryCache() {
  std::lock_guard lock(g_memoryMutex);
  g_memory.clear();
}

std::filesystem::path NavCacheFilePath(const std::filesystem::path& folder, uint64_t hash) {
  std::ostringstream name;
  name << "navmesh-" << std::hex << hash << ".bin";
  return folder / name.str();
}

NavFileRead ReadNavBakeFile(const std::filesystem::path& path, uint64_t hash) {
  NavFileRead r;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    r.missing = true;
    return r;
  }
  auto fail = [&](std::string why) {
    r.problem = std::move(why);
    return r;
  };
  const auto fileSize = std::filesystem::file_size(path, ec);
  if (ec) return fail("cannot be read");
  if (fileSize > kMaxFileBytes) return fail("too large to be a navigation bake");
  std::ifstream file(path, std::ios::binary);
  if (!file) return fail("cannot be read");
  char magic[4];
  uint32_t version = 0;
  uint64_t storedHash = 0;
  if (!file.read(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) return fail("not a navigation bake");
  if (!Get(file, version)) return fail("cut short");
  if (version != kFormatVersion)
    return fail("written in format " + std::to_string(version) + ", this build reads " +
                std::to_string(kFormatVersion));
  if (!Get(file, storedHash)) return fail("cut short");
  if (storedHash != hash) return fail("baked for another layout");
  // The tiles go to the navigation library as they are, so a file damaged on disk must never get
  // that far: the header gives the body's length, and the body ends in its own digest.
  uint64_t bodyBytes = 0;
  if (!Get(file, bodyBytes)) return fail("cut short");
  std::string body((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  uint64_t digest = 0;
  if (body.size() < bodyBytes) return fail("cut short");
  if (body.size() > bodyBytes) return fail("has bytes past its end");
  if (body.size() < kBodyHeaderBytes + sizeof digest) return fail("holds too little to be a bake");
  std::memcpy(&digest, body.data() + body.size() - sizeof digest, sizeof digest);
  body.resize(body.size() - sizeof digest);
  Fnv1a check;
  check.Bytes(body.data(), body.size());
  if (check.h != digest) return fail("damaged (its checksum does not match)");
  std::istringstream in(body);
  NavBakedData d;
  uint32_t tileCount = 0;
  if (!Get(in, d.origin) || !Get(in, d.tileWidth) || !Get(in, d.tileHeight) || !Get(in, d.maxTiles) ||
      !Get(in, d.maxPolys) || !Get(in, d.triangles) || !Get(in, d.polygons) || !Get(in, tileCount))
    return fail("cut short");
  // Even a file whose checksum holds is checked before Detour sees it: it may come from elsewhere.
  const bool gridSound = std::isfinite(d.origin[0]) && std::isfinite(d.origin[1]) && std::isfinite(d.origin[2]) &&
                         std::isfinite(d.tileWidth) && d.tileWidth > 0.0f && std::isfinite(d.tileHeight) &&
                         d.tileHeight > 0.0f && d.maxTiles >= 1 && d.maxPolys >= 1 &&
                         int64_t{d.maxTiles} * d.maxPolys <= kMaxTilesTimesPolys && d.triangles >= 0 && d.polygons >= 0;
  if (!gridSound || tileCount == 0 || tileCount > static_cast<uint32_t>(d.maxTiles))
    return fail("holds an impossible tile grid");
  d.tiles.resize(tileCount);
  for (auto& tile : d.tiles) {
    uint32_t size = 0;
    if (!Get(in, size) || size == 0 || size > body.size()) return fail("cut short");
    tile.resize(size);
    if (!in.read(reinterpret_cast<char*>(tile.data()), size)) return fail("cut short");
    if (std::string why = CheckNavTile(tile.data(), tile.size(), d.maxPolys); !why.empty()) return fail("holds " + why);
  }
  if (in.peek() != std::char_traits<char>::eof()) return fail("has bytes past its last tile");
  r.data = std::move(d);
  return r;
}

bool WriteNavCacheFile(const std::filesystem::path& folder, uint64_t hash, const NavBakedData& d) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto path = NavCacheFilePath(folder, hash);
  // Written beside and renamed into place, so a reader never sees half a file.
  auto temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(kMagic, 4);
    Put(out, kFormatVersion);
    Put(out, hash);
    std::ostringstream body;
    Put(body, d.origin);
    Put(body, d.tileWidth);
    Put(body, d.tileHeight);
    Put(body, d.maxTiles);
    Put(body, d.maxPolys);
    Put(body, d.triangles);
    Put(body, d.polygons);
    Put(body, static_cast<uint32_t>(d.tiles.size()));
    for (const auto& tile : d.tiles) {
      Put(body, static_cast<uint32_t>(tile.size()));
      body.write(reinterpret_cast<const char*>(tile.data()), static_cast<std::streamsize>(tile.size()));
    }
    const std::string bytes = body.str();
    Fnv1a digest;
    digest.Bytes(bytes.data(), bytes.size());
    Put(out, static_cast<uint64_t>(bytes.size() + sizeof digest.h));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Put(out, digest.h);
    if (!out) return false;
  }
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

}  // namespace mech
