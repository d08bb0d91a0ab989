/*
 * Turns a pointer's press and release into queued key and button events on the touch device, and
 * swaps the image to match. The pressed_ flag pairs the two: a press is taken only when up, a
 * release only when down, so disabling the button after the finger has lifted queues nothing more.
 */
#include "platform/input/touch_button.h"

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/input/touch_controls.h"
#include "platform/ui/image.h"

namespace mech {

void TouchButton::Press(int pointerId) {
  // A second finger is ignored while the first holds on, so pointer_ keeps naming the finger whose
  // lift releases the button.
  if (pressed_ || !isActiveAndEnabled()) return;
  pressed_ = true;
  pointer_ = pointerId;
  if (!key.empty()) TouchControls::PressKey(key, true);
  if (!button.empty()) TouchControls::PressButton(button, true);
  ShowSprite();
}

void TouchButton::Release() {
  if (!pressed_) return;
  pressed_ = false;
  pointer_ = -1;
  if (!key.empty()) TouchControls::PressKey(key, false);
  if (!button.empty()) TouchControls::PressButton(button, false);
  ShowSprite();
}

void TouchButton::ShowSprite() {
  const Sprite& s = pressed_ && !pressedSprite.empty() ? pressedSprite : idleSprite;
  // With no sprite set for this state, the image keeps what it shows.
  if (s.empty()) return;
  if (auto* image = GetComponent<Image>()) image->sprite = s;
}

void TouchButton::Bind(TypeBinder<TouchButton>& b) {
  b.Field("key", &TouchButton::key)
      .Field("button", &TouchButton::button)
      .Field("isJumpButton", &TouchButton::isJumpButton)
      .OpFn<void>("Press", std::function<void(TouchButton&)>([](TouchButton& t) { t.Press(0); }))
      .Op("Release", &TouchButton::Release)
      .ReadOnly("isPressed", [](TouchButton& t) { return t.isPressed(); })
      .ReadOnly("idleSprite", [](TouchButton& t) { return t.idleSprite.name; });
}

}  // namespace mech
