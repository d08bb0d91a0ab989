#pragma once
// Switches its parts' renderers on and off in turn, `period` seconds each: the police car's light
// bar. Purely visual; it keeps time on the game clock.
#include <vector>

#include "platform/core/component.h"

namespace mech::content::models {

class PartBlinker final : public Behaviour {
  MECH_COMPONENT(PartBlinker, Behaviour)

 public:
  std::vector<Ref<GameObject>> parts;
  float period = 0.25f;

  void Update() override;
  static void Bind(TypeBinder<PartBlinker>& b);
};

}  // namespace mech::content::models
