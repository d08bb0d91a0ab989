#pragma once
// The game's one random source. Seedable so that headless runs and tests repeat exactly.
// Integer ranges exclude the upper bound; float ranges include both ends.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace mech {

class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);  // min when max <= min
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // [0, 1]
  static Vec3 insideUnitSphere();
  static Vec2 insideUnitCircle();
  static Vec3 onUnitSphere();
  static uint64_t NextBits();

  template <class T>
  static const T& Element(const std::vector<T>& list) {
    return list[static_cast<size_t>(Range(0, static_cast<int>(list.size())))];
  }
};

}  // namespace mech
