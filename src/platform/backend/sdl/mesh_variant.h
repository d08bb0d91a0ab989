#pragma once
// One specialisation of the lit mesh program: the material's pattern, lit or not, how many
// directional and point lights it adds up and the fog formula, all fixed when it is compiled.
// A software rasteriser pays for every branch and loop turn per pixel, so each draw picks the
// variant that does only what it needs; variants are built on first use and kept.
#include <cstdint>
#include <string>

#include "platform/render/material.h"

namespace mech::gl {

struct MeshVariant {
  static constexpr int kMaxDirectional = 2;
  static constexpr int kMaxPoint = 4;

  ProceduralTexture pattern = ProceduralTexture::None;
  bool unlit = false;
  int directionalLights = 0;
  int pointLights = 0;
  int fogMode = -1;  // -1 off, else the FogMode's index
  // Matrices, colour and pattern scale per instance (an instanced batch) instead of per draw;
  // only the vertex program differs.
  bool instanced = false;

  // The variant a draw needs; counts are clamped, and an unlit surface takes no lights at all.
  static MeshVariant For(const Material& m, int directionalLights, int pointLights, int fogMode);
  // A small number that names the variant (the cache's key).
  uint32_t Key() const;
  // The #define lines that specialise the shared source.
  std::string Defines() const;
  bool operator==(const MeshVariant&) const = default;
};

}  // namespace mech::gl
