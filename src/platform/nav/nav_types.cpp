/*
 * Measures a path corner to corner, giving 0 for fewer than two corners.
 */
#include "platform/nav/nav_types.h"

namespace mech {

float NavMeshPath::Length() const {
  float total = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

}  // namespace mech
