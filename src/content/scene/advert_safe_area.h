#pragma once
// Keeps a full-screen UI layer clear of the top banner: the elements pinned to its top edge (and
// to the top of stretched groups inside it) move down to where the banner ends, and back up when
// the banner goes. Elements anchored elsewhere stay where they are.
#include "platform/core/runtime.h"

namespace mech {
class RectTransform;
}

namespace mech::content {

class AdvertSafeArea final : public Behaviour {
  MECH_COMPONENT(AdvertSafeArea, Behaviour)

 public:
  void LateUpdate() override;
  float inset() const { return inset_; }  // canvas units
  static void Bind(TypeBinder<AdvertSafeArea>& b);

 private:
  void Shift(Transform& parent, float by);
  float inset_ = 0.0f;
};

}  // namespace mech::content
