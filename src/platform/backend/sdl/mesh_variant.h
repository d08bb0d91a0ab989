#pragma once
// One specialisation of the lit mesh program: the material's pattern, lit or not, how many
// directional and point lights it adds up, the fog formula, whether the batch is instanced and
// whether it is lit per vertex, all fixed when it is compiled. A software rasteriser pays for
// every branch and loop turn per pixel, so each draw picks the variant that does only what it
// needs; variants are built on first use (or while a level loads) and kept while the scene's
// lights and fog may still ask for them.
#include <cstdint>
#include <string>

#include "platform/render/material.h"
#include "platform/render/per_vertex_lighting.h"

namespace mech::gl {

struct MeshVariant {
  static constexpr int kMaxDirectional = 2;
  static constexpr int kMaxPoint = 4;
  // A near draw lit by one or two point lights takes a variant that adds up two: per pixel each
  // light is about a sixth of a CPU rasteriser's shading work, so padding to four with dark ones
  // is paid in every pixel.
  static constexpr int kFewPoint = 2;
  // From this distance (to the nearest point of a batch) on, a batch is lit per vertex, without
  // the specular highlight: its triangles are a few pixels each, so per-pixel light would look the
  // same at several times the cost. Near batches fade their highlight out before this distance, so
  // a batch crossing it does not change.
  static constexpr float kVertexLightingDistance = kPerVertexLightingDistance;
  static constexpr float kSpecularFadeStart = 25.0f;
  static_assert(kSpecularFadeStart < kVertexLightingDistance);

  ProceduralTexture pattern = ProceduralTexture::None;
  bool unlit = false;
  int directionalLights = 0;
  int pointLights = 0;
  int fogMode = -1;  // -1 off, else the FogMode's index
  // Matrices, colour and pattern scale per instance (an instanced batch) instead of per draw.
  bool instanced = false;
  // Light and fog worked out per vertex, no specular highlight (far batches).
  bool vertexLighting = false;

  // The variant a draw needs. Directional lights are clamped; point lights are rounded up to the
  // variant's slots (PointSlots; the missing ones are sent dark), so that a few variants serve
  // every count: each variant fewer saves its compile, its hitch and its memory. An unlit surface
  // takes no lights at all and is never lit per vertex.
  static MeshVariant For(const Material& m, int directionalLights, int pointLights, int fogMode, bool instanced = false,
                         bool far = false);
  // The point-light slots of the variant for `lights` lights: none, two or four near, always four
  // far (lit per vertex; the missing ones are sent dark).
  static int PointSlots(int lights, bool far);
  // Whether a batch whose nearest point is `distance` from the camera is lit per vertex.
  static bool IsFar(float distance) { return distance >= kVertexLightingDistance; }
  // Whether a pass under these directional lights and fog can draw with the variant (an unlit one
  // takes no lights, so only the fog has to match).
  bool Serves(int directionalLights, int fogMode) const;
  // A small number that names the variant (the cache's key).
  uint32_t Key() const;
  // The #define lines that specialise the shared sources (both stages read them).
  std::string Defines() const;
  bool operator==(const MeshVariant&) const = default;
};

}  // namespace mech::gl
