#pragma once
// A picture for an image: a name that content code and tests recognise, the texture the renderer
// uploaded for it (if any) and the part of that texture it covers, in pixels.
#include <string>

#include "platform/core/math.h"

namespace mech {

struct Sprite {
  std::string name;
  int textureId = -1;     // -1: no texture yet (the renderer draws a flat quad)
  Vec4 rect{0, 0, 0, 0};  // x, y, width, height in texture pixels; width/height give the native size

  bool empty() const { return name.empty() && textureId < 0; }
  Vec2 size() const { return {rect.z, rect.w}; }
  bool operator==(const Sprite&) const = default;
};

}  // namespace mech
