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

MeshVariant Expect(ProceduralTexture pattern, bool unlit, int dir, int point, int fog, bool instanced, bool far) {
  MeshVariant v;
  v.pattern = pattern;
  v.unlit = unlit;
  v.directionalLights = dir;
  v.pointLights = point;
  v.fogMode = fog;
  v.instanced = instanced;
  v.vertexLighting = far;
  return v;
}

TEST(MeshVariantTest, ADrawGetsTheVariantOfItsPatternLightsFogAndDistance) {
  using P = ProceduralTexture;
  struct Case {
    P pattern;
    bool unlit;
    int directional, point, fog;
    bool instanced, far;
    MeshVariant expected;
  } cases[] = {
      {P::None, false, 1, 0, 0, false, false, Expect(P::None, false, 1, 0, 0, false, false)},
      {P::Windows, false, 2, 4, 2, true, false, Expect(P::Windows, false, 2, 4, 2, true, false)},
      // Near, one or two point lights share the variant with two, three or four the one with four.
      {P::Windows, false, 1, 1, 0, true, false, Expect(P::Windows, false, 1, 2, 0, true, false)},
      {P::Windows, false, 1, 2, 0, true, false, Expect(P::Windows, false, 1, 2, 0, true, false)},
      {P::Windows, false, 1, 3, 0, true, false, Expect(P::Windows, false, 1, 4, 0, true, false)},
      {P::None, false, 1, 4, 0, false, false, Expect(P::None, false, 1, 4, 0, false, false)},
      // More lights than a variant adds up are clamped to the most it takes.
      {P::Checker, false, 5, 9, 1, true, false, Expect(P::Checker, false, 2, 4, 1, true, false)},
      {P::Stripes, false, -1, -2, 7, false, false, Expect(P::Stripes, false, 0, 0, 2, false, false)},
      // A far batch is lit per vertex, with the same lights and fog; any number of point lights,
      // none included, takes its one variant with four.
      {P::Noise, false, 1, 2, 0, true, true, Expect(P::Noise, false, 1, 4, 0, true, true)},
      {P::Noise, false, 1, 1, 0, true, true, Expect(P::Noise, false, 1, 4, 0, true, true)},
      {P::None, false, 1, 0, -1, true, true, Expect(P::None, false, 1, 4, -1, true, true)},
      // An unlit surface ignores every light and the distance, so it shares one variant whatever shines.
      {P::Noise, true, 2, 4, -1, true, false, Expect(P::Noise, true, 0, 0, -1, true, false)},
      {P::Noise, true, 2, 4, -1, true, true, Expect(P::Noise, true, 0, 0, -1, true, false)},
  };
  for (const auto& c : cases) {
    MeshVariant v = MeshVariant::For(Surface(c.pattern, c.unlit), c.directional, c.point, c.fog, c.instanced, c.far);
    SCOPED_TRACE(v.Defines());
    EXPECT_EQ(v, c.expected);
    EXPECT_EQ(v.Key(), c.expected.Key());
  }
  // What the shared sources see of one of them.
  EXPECT_EQ(MeshVariant::For(Surface(P::Windows, false), 2, 3, 2, true, true).Defines(),
            "#define PATTERN 4\n#define UNLIT 0\n#define DIR_LIGHTS 2\n#define POINT_LIGHTS 4\n#define FOG_MODE 2\n"
            "#define INSTANCED 1\n#define VERTEX_LIGHTING 1\n");
}

TEST(MeshVariantTest, BatchesFromTheVertexLightingDistanceOnAreFar) {
  struct Case {
    float distance;
    bool far;
  } cases[] = {{0.0f, false},
               {MeshVariant::kSpecularFadeStart, false},
               {MeshVariant::kVertexLightingDistance - 0.01f, false},
               {MeshVariant::kVertexLightingDistance, true},
               {500.0f, true}};
  for (const auto& c : cases) EXPECT_EQ(MeshVariant::IsFar(c.distance), c.far) << c.distance;
}

// A variant built under one scene's lights serves another scene only where it would be the
// variant that scene's draws ask for: the renderer lets the others go.
TEST(MeshVariantTest, AVariantServesThePassesWhoseDrawsWouldAskForIt) {
  using P = ProceduralTexture;
  const int linear = 0, exponential = 1, none = -1;
  struct Case {
    Material surface;
    int builtDir, builtFog;  // the lights and fog the variant was made for
    int passDir, passFog;    // a pass's
    bool serves;
  } cases[] = {
      {Surface(P::None, false), 1, linear, 1, linear, true},
      {Surface(P::Checker, false), 1, linear, 2, linear, false},    // another scene's sun count
      {Surface(P::None, false), 2, linear, 2, exponential, false},  // another fog
      {Surface(P::None, false), 2, none, 2, linear, false},         // fog switched on
      {Surface(P::Windows, true), 1, linear, 2, linear, true},      // unlit: the lights do not matter
      {Surface(P::Windows, true), 1, linear, 1, none, false},       // but the fog does
      {Surface(P::None, false), 2, linear, 5, linear, true},        // more suns than a variant adds up
  };
  for (const auto& c : cases)
    for (bool instanced : {false, true})
      for (bool far : {false, true}) {
        const MeshVariant built = MeshVariant::For(c.surface, c.builtDir, 1, c.builtFog, instanced, far);
        EXPECT_EQ(built.Serves(c.passDir, c.passFog), c.serves)
            << built.Defines() << " for a pass with " << c.passDir << " suns, fog " << c.passFog;
        // Serving means being the very variant the pass's draw of that surface would ask for.
        const MeshVariant asked = MeshVariant::For(c.surface, c.passDir, 1, c.passFog, instanced, far);
        EXPECT_EQ(asked == built, c.serves) << built.Defines();
      }
}

TEST(MeshVariantTest, EveryDistinctVariantHasItsOwnKey) {
  std::set<uint32_t> keys;
  int variants = 0;
  for (int pattern = 0; pattern <= static_cast<int>(ProceduralTexture::Windows); pattern++)
    for (bool unlit : {false, true})
      for (int dir = 0; dir <= MeshVariant::kMaxDirectional; dir++)
        for (int point = 0; point <= MeshVariant::kMaxPoint; point++)
          for (int fog = -1; fog <= 2; fog++)
            for (bool instanced : {false, true})
              for (bool far : {false, true}) {
                keys.insert(
                    Expect(static_cast<ProceduralTexture>(pattern), unlit, dir, point, fog, instanced, far).Key());
                variants++;
              }
  EXPECT_EQ(static_cast<int>(keys.size()), variants);
}

}  // namespace
}  // namespace mech::gl
