/*
 * Turns layer numbers and names into bit masks through one table of 32 names, which SetLayerName
 * fills and the name lookups search.
 */
#include "platform/physics/physics_types.h"

#include <array>

#include "platform/physics/collider.h"

namespace mech {
namespace {
// Built on first call, so static initialisers elsewhere can already use it.
std::array<std::string, 32>& LayerNames() {
  static std::array<std::string, 32> names;
  return names;
}
}  // namespace

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

int LayerMask::GetMask(std::initializer_list<int> layers) {
  // {0, 3, 40} gives 1 | 8 = 9; 40 is out of range and skipped.
  int mask = 0;
  for (int l : layers)
    if (l >= 0 && l < 32) mask |= 1 << l;
  return mask;
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer >= 0 && layer < 32) LayerNames()[static_cast<size_t>(layer)] = name;
}

int LayerMask::NameToLayer(const std::string& name) {
  // Unnamed layers hold empty strings, so an empty name would match the first of them.
  if (name.empty()) return -1;
  const auto& names = LayerNames();
  // When layers share a name, the lowest number wins.
  for (size_t i = 0; i < names.size(); i++)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < 32 ? LayerNames()[static_cast<size_t>(layer)] : std::string();
}

int LayerMask::GetMask(std::initializer_list<const char*> names) {
  int mask = 0;
  // Unknown names add no bit; if none is known the mask is 0.
  for (const char* n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
  return mask;
}

}  // namespace mech
