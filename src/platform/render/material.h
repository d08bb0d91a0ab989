#pragma once
// Surface looks. The art is procedural, so a material carries a colour, an optional glow and an
// optional pattern the renderer computes per pixel instead of reading an image.
#include <memory>
#include <string>

#include "platform/core/binding.h"
#include "platform/core/math.h"

namespace mech {

enum class ProceduralTexture { None, Checker, Stripes, Noise, Windows };

struct Material {
  std::string name = "Material";
  Vec4 color{1.0f};     // multiplied with the pattern and vertex colours; alpha is opacity
  Vec3 emission{0.0f};  // added after lighting, so it glows in the dark and through fog less
  ProceduralTexture texture = ProceduralTexture::None;
  Vec4 textureColorA{1.0f};  // the pattern's two colours
  Vec4 textureColorB{0.5f, 0.5f, 0.5f, 1.0f};
  float textureScale = 1.0f;  // pattern repeats per world unit (world-space mapping, no UVs needed)
  bool unlit = false;
  bool transparent = false;  // alpha blended, drawn after the opaque pass without depth writes

  static std::shared_ptr<Material> Make(std::string name, const Vec4& color);
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace mech

MECH_ENUM_NAMES(mech::ProceduralTexture, "None", "Checker", "Stripes", "Noise", "Windows")
