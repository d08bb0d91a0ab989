#pragma once
// An on-screen button that holds a key and/or a button down for as long as a pointer holds it.
// Needs a raycast-target graphic (an Image) on its object to be hit; shows its idle and pressed
// sprites on that image when they are set.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/pointer.h"
#include "platform/ui/sprite.h"

namespace mech {

class TouchButton final : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  MECH_COMPONENT(TouchButton, Behaviour)

 public:
  TouchButton() { SetThinks(false); }
  TouchButton(std::string keyName, std::string buttonName = {}) : TouchButton() {
    key = std::move(keyName);
    button = std::move(buttonName);
  }

  std::string key;     // e.g. "Space", "O"
  std::string button;  // e.g. "Fire1"
  Sprite idleSprite;
  Sprite pressedSprite;
  bool isJumpButton = false;

  bool isPressed() const { return pressed_; }
  // What a finger does, for scripts: press until Release.
  void Press(int pointerId = 0);
  void Release();
  // Puts the idle or pressed sprite on the image, whichever the button's state calls for.
  void ShowSprite();

  void OnPointerDown(const PointerEventData& e) override { Press(e.pointerId); }
  void OnPointerUp(const PointerEventData& e) override {
    if (pressed_ && e.pointerId == pointer_) Release();
  }
  void OnEnable() override { ShowSprite(); }
  void OnDisable() override { Release(); }

  static void Bind(TypeBinder<TouchButton>& b);

 private:
  bool pressed_ = false;
  int pointer_ = -1;
};

}  // namespace mech
