/*
 * Turns one finger's drag into two axis values and moves the handle to match. A press claims the
 * stick by storing its pointer id, drags of that pointer go through Drive, and release or
 * disabling ends in Recentre, which frees the stick and zeroes both axes.
 */
#include "platform/input/touch_joystick.h"

#include "platform/core/binding_json.h"
#include "platform/input/touch_controls.h"
#include "platform/ui/rect_transform.h"

namespace mech {

void TouchJoystick::OnPointerDown(const PointerEventData& e) {
  if (pointer_ >= 0) return;  // one finger per stick
  pointer_ = e.pointerId;
  if (RectTransform* h = handle.get()) handleRest_ = h->anchoredPosition();
  Drive(Vec2(0.0f));
}

void TouchJoystick::OnDrag(const PointerEventData& e) {
  if (e.pointerId == pointer_) Drive(e.position - e.pressPosition);
}

void TouchJoystick::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId == pointer_) Recentre();
}

void TouchJoystick::Drive(Vec2 offset) {
  float r = radius > 0.0f ? radius : 1.0f;
  Vec2 v = offset / r;
  float length = glm::length(v);
  // Cuts the length, not each axis, so diagonals are no faster: with radius 80, a drag of (120, 0)
  // gives 1.5, cut to 1, and the handle stops 80 pixels out.
  if (length > 1.0f) v /= length;
  if (length < deadZone) v = Vec2(0.0f);
  value_ = v;
  TouchControls::SetAxis(horizontalAxis, v.x);
  TouchControls::SetAxis(verticalAxis, v.y);
  if (RectTransform* h = handle.get()) h->SetAnchoredPosition(handleRest_ + v * r);
}

void TouchJoystick::Recentre() {
  bool wasHeld = pointer_ >= 0;
  pointer_ = -1;
  value_ = Vec2(0.0f);
  TouchControls::SetAxis(horizontalAxis, 0.0f);
  TouchControls::SetAxis(verticalAxis, 0.0f);
  // Disabling an untouched stick also comes here, before any press has stored handleRest_, so the
  // handle stays put.
  if (RectTransform* h = handle.get(); h && wasHeld) h->SetAnchoredPosition(handleRest_);
}

void TouchJoystick::Bind(TypeBinder<TouchJoystick>& b) {
  b.Field("horizontalAxis", &TouchJoystick::horizontalAxis)
      .Field("verticalAxis", &TouchJoystick::verticalAxis)
      .Field("radius", &TouchJoystick::radius)
      .ReadOnly("value", [](TouchJoystick& j) { return j.value(); });
}

}  // namespace mech
