#pragma once
// Turns its object about a local axis at a steady rate: rotors and other purely visual motion
// that no controller owns.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech::content::models {

class PartSpinner final : public Behaviour {
  MECH_COMPONENT(PartSpinner, Behaviour)

 public:
  PartSpinner() = default;
  PartSpinner(const Vec3& axis, float degreesPerSecond) : axis(axis), degreesPerSecond(degreesPerSecond) {}

  Vec3 axis{0.0f, 1.0f, 0.0f};
  float degreesPerSecond = 360.0f;

  void Update() override;
  static void Bind(TypeBinder<PartSpinner>& b);
};

}  // namespace mech::content::models
