#include "platform/backend/sdl/mesh_variant.h"

#include <algorithm>

namespace mech::gl {

MeshVariant MeshVariant::For(const Material& m, int directionalLights, int pointLights, int fogMode, bool instanced,
                             bool far) {
  MeshVariant v;
  v.pattern = m.texture;
  v.unlit = m.unlit;
  v.instanced = instanced;
  if (!m.unlit) {
    v.directionalLights = std::clamp(directionalLights, 0, kMaxDirectional);
    v.pointLights = PointSlots(pointLights, far);
    v.vertexLighting = far;
  }
  v.fogMode = std::clamp(fogMode, -1, 2);
  return v;
}

int MeshVariant::PointSlots(int lights, bool far) {
  // Per vertex a light costs next to nothing: one variant for any number, none included (each
  // variant a CPU rasteriser compiles holds a megabyte or two for the run).
  if (far) return kMaxPoint;
  if (lights <= 0) return 0;
  if (lights > kFewPoint) return kMaxPoint;
  return kFewPoint;
}

bool MeshVariant::Serves(int directionalLights, int fogMode) const {
  if (this->fogMode != std::clamp(fogMode, -1, 2)) return false;
  return unlit || this->directionalLights == std::clamp(directionalLights, 0, kMaxDirectional);
}

uint32_t MeshVariant::Key() const {
  // pattern: 3 bits, unlit: 1, directional: 2, point: 3, fog + 1: 2, instanced: 1, per vertex: 1.
  return static_cast<uint32_t>(pattern) | (unlit ? 1u : 0u) << 3 | static_cast<uint32_t>(directionalLights) << 4 |
         static_cast<uint32_t>(pointLights) << 6 | static_cast<uint32_t>(fogMode + 1) << 9 |
         (instanced ? 1u : 0u) << 11 | (vertexLighting ? 1u : 0u) << 12;
}

std::string MeshVariant::Defines() const {
  return "#define PATTERN " + std::to_string(static_cast<int>(pattern)) + "\n#define UNLIT " +
         std::to_string(unlit ? 1 : 0) + "\n#define DIR_LIGHTS " + std::to_string(directionalLights) +
         "\n#define POINT_LIGHTS " + std::to_string(pointLights) + "\n#define FOG_MODE " + std::to_string(fogMode) +
         "\n#define INSTANCED " + std::to_string(instanced ? 1 : 0) + "\n#define VERTEX_LIGHTING " +
         std::to_string(vertexLighting ? 1 : 0) + "\n";
}

}  // namespace mech::gl
