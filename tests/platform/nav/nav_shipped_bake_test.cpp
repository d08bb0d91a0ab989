// Where a surface comes from at start: the player's cache, then the bake cooked with the game's
// data, and Recast only when neither file fits.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/nav/nav_baked_data.h"
#include "platform/nav/nav_scene.h"

namespace mech {
namespace {

namespace fs = std::filesystem;
using namespace navtest;
using Bytes = std::vector<char>;

Bytes ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
void WriteAll(const fs::path& p, const Bytes& b) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(b.data(), static_cast<std::streamsize>(b.size()));
}

// A good file made into a bad one, the way disks, older builds and hand edits make them.
using Damage = std::function<void(Bytes&)>;
const Damage kIntact = [](Bytes&) {};
const Damage kTruncated = [](Bytes& b) { b.resize(b.size() / 2); };
const Damage kCorrupt = [](Bytes& b) { b[b.size() / 2] ^= 0x10; };
const Damage kOtherLayout = [](Bytes& b) { b[8] ^= 0x01; };  // the key after magic and version
const Damage kOtherFormat = [](Bytes& b) { b[4] += 1; };     // the format version after the magic
const Damage kNotABake = [](Bytes& b) { std::memcpy(b.data(), "JUNK", 4); };

// Rewrites a good file with one tile changed and its checksum made right again: only the tile
// check stands between such a file and Detour.
Damage TileEdit(std::function<void(unsigned char* tile, size_t size)> edit, fs::path scratch, uint64_t hash) {
  return [=](Bytes& b) {
    WriteAll(NavCacheFilePath(scratch, hash), b);
    NavFileRead read = ReadNavBakeFile(NavCacheFilePath(scratch, hash), hash);
    ASSERT_TRUE(read.data);
    auto& tile = read.data->tiles.front();
    edit(tile.data(), tile.size());
    ASSERT_TRUE(WriteNavCacheFile(scratch, hash, *read.data));
    b = ReadAll(NavCacheFilePath(scratch, hash));
  };
}

class NavShippedBakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    NavigationWorld::ClearMemoryCache();
    std::string pattern = (fs::temp_directory_path() / "mech-nav-shipped-XXXXXX").string();
    root = mkdtemp(pattern.data());
    AddGround(engine, 60);
    AddBuilding(engine, Vec3(0, 0, 0), Vec3(10, 10, 10), NavSourceArea::Walkable);
    // The reference surface, baked with no folders at all.
    const NavBakeResult first = world.Bake();
    ASSERT_EQ(first.source, NavBakeSource::Baked);
    hash = first.layoutHash;
    length = StreetLength();
    world.SetCacheDirectory(root / "made");
    NavigationWorld::ClearMemoryCache();
    ASSERT_EQ(world.Bake().source, NavBakeSource::Baked);
    good = ReadAll(NavCacheFilePath(root / "made", hash));
    ASSERT_FALSE(good.empty());
  }
  void TearDown() override { fs::remove_all(root); }
  float StreetLength() {
    NavMeshPath p;
    world.CalculatePath(Vec3(-20, 0, 0), Vec3(20, 0, 0), p);
    return p.Length();
  }
  Engine engine;
  NavigationWorld& world = engine.System<NavigationWorld>();
  fs::path root;
  uint64_t hash = 0;
  float length = 0.0f;
  Bytes good;
};

TEST_F(NavShippedBakeTest, TheFirstFileThatFitsServesAndOnlyNoneFittingBakes) {
  const fs::path scratch = root / "scratch";
  const Damage polyCornerOutside = TileEdit(
      [](unsigned char* tile, size_t) {
        dtMeshHeader h;
        std::memcpy(&h, tile, sizeof h);
        unsigned char* polys =
            tile + ((sizeof(dtMeshHeader) + 3) & ~size_t{3}) + ((12 * size_t(h.vertCount) + 3) & ~size_t{3});
        dtPoly poly;
        std::memcpy(&poly, polys, sizeof poly);
        poly.verts[0] = static_cast<unsigned short>(h.vertCount + 40);
        std::memcpy(polys, &poly, sizeof poly);
      },
      scratch, hash);
  const Damage countsOffSize = TileEdit(
      [](unsigned char* tile, size_t) {
        dtMeshHeader h;
        std::memcpy(&h, tile, sizeof h);
        h.vertCount += 1000;
        std::memcpy(tile, &h, sizeof h);
      },
      scratch, hash);

  struct Case {
    const char* what;
    const Damage* cache;    // null: no file in the player's cache
    const Damage* shipped;  // null: no cooked file
    NavBakeSource expected;
    std::vector<std::pair<bool, const char*>> warnings;  // one line each: in the cache (or the cooked file), and why
  };
  const std::vector<Case> cases{
      {"cache fits", &kIntact, &kIntact, NavBakeSource::DiskCache, {}},
      {"cache fits, cooked file broken", &kIntact, &kCorrupt, NavBakeSource::DiskCache, {}},
      {"only the cooked file", nullptr, &kIntact, NavBakeSource::Shipped, {}},
      {"cache of another layout",
       &kOtherLayout,
       &kIntact,
       NavBakeSource::Shipped,
       {{true, "baked for another layout"}}},
      {"cache cut short, nothing cooked", &kTruncated, nullptr, NavBakeSource::Baked, {{true, "cut short"}}},
      {"cooked file corrupt", nullptr, &kCorrupt, NavBakeSource::Baked, {{false, "checksum does not match"}}},
      {"cooked file of an older format", nullptr, &kOtherFormat, NavBakeSource::Baked, {{false, "written in format"}}},
      {"cooked file not a bake", nullptr, &kNotABake, NavBakeSource::Baked, {{false, "not a navigation bake"}}},
      {"both broken",
       &kTruncated,
       &kOtherLayout,
       NavBakeSource::Baked,
       {{true, "cut short"}, {false, "another layout"}}},
      {"tile corner outside",
       nullptr,
       &polyCornerOutside,
       NavBakeSource::Baked,
       {{false, "polygon corner outside the tile"}}},
      {"tile counts off its size",
       nullptr,
       &countsOffSize,
       NavBakeSource::Baked,
       {{false, "size does not match its counts"}}},
      {"neither file", nullptr, nullptr, NavBakeSource::Baked, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path cache = root / "cache", shipped = root / "shipped";
    fs::remove_all(cache);
    fs::remove_all(shipped);
    fs::create_directories(cache);
    fs::create_directories(shipped);
    const fs::path cacheFile = NavCacheFilePath(cache, hash), shippedFile = NavCacheFilePath(shipped, hash);
    for (auto [damage, file] : {std::pair{c.cache, cacheFile}, std::pair{c.shipped, shippedFile}}) {
      if (!damage) continue;
      Bytes b = good;
      (*damage)(b);
      WriteAll(file, b);
    }
    const Bytes shippedBefore = ReadAll(shippedFile);
    world.SetCacheDirectory(cache);
    world.SetShippedDirectory(shipped);
    NavigationWorld::ClearMemoryCache();
    Log::Clear();

    const NavBakeResult r = world.Bake();
    EXPECT_EQ(r.source, c.expected);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(StreetLength(), length, 1e-4f);
    EXPECT_EQ(Log::CountContaining("not used:"), c.warnings.size());
    EXPECT_EQ(Log::CountContaining("no shipped bake for this layout (" + shippedFile.string() + ")"),
              c.shipped || c.expected != NavBakeSource::Baked ? 0u : 1u);
    for (const auto& [inCache, why] : c.warnings) {
      const std::string expected = (inCache ? cacheFile : shippedFile).string() + " not used: ";
      bool found = false;
      for (const LogLine& line : Log::All())
        found = found || (line.text.find(expected) != std::string::npos && line.text.find(why) != std::string::npos);
      EXPECT_TRUE(found) << expected << why;
    }
    // The cooked folder is never written; the cache ends up holding a good file exactly when it
    // had to be baked or already had one, and never keeps a broken one.
    EXPECT_EQ(ReadAll(shippedFile), shippedBefore);
    if (c.expected == NavBakeSource::Shipped) {
      EXPECT_FALSE(fs::exists(cacheFile));
    } else {
      EXPECT_EQ(ReadAll(cacheFile), good);
    }
  }
}

}  // namespace
}  // namespace mech
