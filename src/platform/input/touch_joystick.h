#pragma once
// An on-screen stick: a drag that starts on its area drives two named axes from -1 to 1 by how
// far the pointer has moved from where it went down, up to `radius` pixels. Letting go recentres.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer.h"

namespace mech {

class RectTransform;

class TouchJoystick final : public Behaviour,
                            public IPointerDownHandler,
                            public IDragHandler,
                            public IPointerUpHandler {
  MECH_COMPONENT(TouchJoystick, Behaviour)

 public:
  TouchJoystick() { SetThinks(false); }

  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float radius = 80.0f;
  float deadZone = 0.05f;
  Ref<RectTransform> handle;  // moved with the finger, when set

  Vec2 value() const { return value_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override { Recentre(); }

  static void Bind(TypeBinder<TouchJoystick>& b);

 private:
  void Drive(Vec2 offset);
  void Recentre();
  Vec2 value_{0.0f};
  Vec2 handleRest_{0.0f};
  int pointer_ = -1;
};

}  // namespace mech
