#include "platform/backend/sdl/mesh_variant.h"

#include <gtest/gtest.h>

#include <set>

namespace mech::gl {
namespace {

Material Surface(ProceduralTexture pattern, bool unlit) {
  Material m;
  m.texture = pattern;
  m.unlit = unlit;
  return m;
}

TEST(MeshVariantTest, ADrawGetsTheVariantOfItsPatternLightsAndFog) {
  struct Case {
    ProceduralTexture pattern;
    bool unlit;
    int directional, point, fog;
    MeshVariant expected;
    const char* defines;
  } cases[] = {
      {ProceduralTexture::None,
       false,
       1,
       0,
       0,
       {ProceduralTexture::None, false, 1, 0, 0},
       "#define PATTERN 0\n#define UNLIT 0\n#define DIR_LIGHTS 1\n#define POINT_LIGHTS 0\n#define FOG_MODE 0\n"},
      {ProceduralTexture::Windows,
       false,
       2,
       3,
       2,
       {ProceduralTexture::Windows, false, 2, 3, 2},
       "#define PATTERN 4\n#define UNLIT 0\n#define DIR_LIGHTS 2\n#define POINT_LIGHTS 3\n#define FOG_MODE 2\n"},
      // More lights than a variant adds up are clamped to the most it takes.
      {ProceduralTexture::Checker,
       false,
       5,
       9,
       1,
       {ProceduralTexture::Checker, false, 2, 4, 1},
       "#define PATTERN 1\n#define UNLIT 0\n#define DIR_LIGHTS 2\n#define POINT_LIGHTS 4\n#define FOG_MODE 1\n"},
      // An unlit surface ignores every light, so it shares one variant whatever shines.
      {ProceduralTexture::Noise,
       true,
       2,
       4,
       -1,
       {ProceduralTexture::Noise, true, 0, 0, -1},
       "#define PATTERN 3\n#define UNLIT 1\n#define DIR_LIGHTS 0\n#define POINT_LIGHTS 0\n#define FOG_MODE -1\n"},
      {ProceduralTexture::Stripes,
       false,
       -1,
       -2,
       7,
       {ProceduralTexture::Stripes, false, 0, 0, 2},
       "#define PATTERN 2\n#define UNLIT 0\n#define DIR_LIGHTS 0\n#define POINT_LIGHTS 0\n#define FOG_MODE 2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.defines);
    MeshVariant v = MeshVariant::For(Surface(c.pattern, c.unlit), c.directional, c.point, c.fog);
    EXPECT_EQ(v, c.expected);
    EXPECT_EQ(v.Defines(), c.defines);
  }
}

TEST(MeshVariantTest, EveryDistinctVariantHasItsOwnKey) {
  std::set<uint32_t> keys;
  int variants = 0;
  for (int pattern = 0; pattern <= static_cast<int>(ProceduralTexture::Windows); pattern++)
    for (bool unlit : {false, true})
      for (int dir = 0; dir <= MeshVariant::kMaxDirectional; dir++)
        for (int point = 0; point <= MeshVariant::kMaxPoint; point++)
          for (int fog = -1; fog <= 2; fog++) {
            MeshVariant v;
            v.pattern = static_cast<ProceduralTexture>(pattern);
            v.unlit = unlit;
            v.directionalLights = dir;
            v.pointLights = point;
            v.fogMode = fog;
            keys.insert(v.Key());
            variants++;
          }
  EXPECT_EQ(static_cast<int>(keys.size()), variants);
}

}  // namespace
}  // namespace mech::gl
