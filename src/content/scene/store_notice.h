#pragma once
// A line across the top of the screen, shown once, when the stored settings lose their file and
// the player's progress stops being saved. It stays up for a few seconds and survives scene loads.
#include "platform/core/runtime.h"

namespace mech {
class Text;
}

namespace mech::content {

class StoreNotice : public Behaviour {
  MECH_COMPONENT(StoreNotice, Behaviour)

 public:
  static constexpr float kShownSeconds = 8.0f;
  Ref<GameObject> band;
  Ref<Text> label;
  float shownUntil = 0.0f;

  void Update() override;
  static void Bind(TypeBinder<StoreNotice>& b);
};

// The notice's canvas, kept across scene loads.
void InstallStoreNotice(Engine& engine);

}  // namespace mech::content
