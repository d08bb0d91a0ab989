#pragma once
// Colours are plain RGBA floats in [0, 1]. An alias rather than a class of its own, so that other
// modules may declare the same alias without a clash and GLM's arithmetic works on colours.
#include "platform/core/math.h"

namespace mech {

using Color = Vec4;

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
inline constexpr Color Gray{0.5f, 0.5f, 0.5f, 1};
}  // namespace Colors

inline Color WithAlpha(Color c, float alpha) {
  c.a = alpha;
  return c;
}

}  // namespace mech
