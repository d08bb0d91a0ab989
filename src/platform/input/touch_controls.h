#pragma once
// The on-screen control layer. Gameplay reads every key, axis and button through here: while the
// on-screen layout is active, the answers come from its buttons and joysticks (the keyboard's keys
// still count, but not the mouse buttons, since the mouse is then the finger that works the
// on-screen controls); otherwise straight from Input. One code path serves desktop and phone:
// an on-screen control is bound to the same key, button or axis names the keyboard gives.
#include <string>

#include "platform/core/binding_json.h"
#include "platform/core/component.h"
#include "platform/ui/sprite.h"

namespace mech {

class TouchControls {
 public:
  static bool GetKey(const std::string& name);
  static bool GetKeyDown(const std::string& name);
  static bool GetKeyUp(const std::string& name);
  static float GetAxis(const std::string& name);
  static float GetAxisRaw(const std::string& name);
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);

  // Whether the on-screen layout answers (a phone) or the keyboard and mouse alone (a desktop).
  static void SetActive(bool active);
  static bool active();
  // Which device the player last used. A touch shows the layouts that wait for one
  // (TouchLayout::hiddenUntilTouched) and makes the on-screen layout answer; a key, the mouse or a
  // game controller hides them again and hands the answers back to the keyboard and mouse. Until
  // the first touch they stay hidden: drawn at no opacity and let through by the pointer, though
  // still active, so the game keeps switching their buttons as before.
  static void NoteTouch();
  static void NoteDesktopInput();
  static bool layerShown();

  // Shows the TouchLayout of that name and hides the others; "" hides them all.
  static void SetLayout(const std::string& name);
  static const std::string& layout();

  // ---- fed by the on-screen controls; take effect at the next frame, like every input event
  static void PressKey(const std::string& name, bool down);
  static void PressButton(const std::string& name, bool down);
  static void SetAxis(const std::string& name, float value);

  // ---- the jump button's looks: its normal sprite and the one it shows for the ground slam
  static void SetJumpSprites(const Sprite& normal, const Sprite& slam);
  static const Sprite& jumpSprite();
  static const Sprite& slamSprite();
  // Gives every jump button (TouchButton::isJumpButton) the slam or the normal sprite, as both its
  // idle and its pressed look.
  static void SetJumpSprite(bool slam);
};

// A named group of on-screen controls that SetLayout shows or hides.
class TouchLayout : public Behaviour {
  MECH_COMPONENT(TouchLayout, Behaviour)

 public:
  TouchLayout() { SetThinks(false); }
  explicit TouchLayout(std::string name, bool hideUntilTouched = false) : TouchLayout() {
    layoutName = std::move(name);
    hiddenUntilTouched = hideUntilTouched;
  }
  std::string layoutName;
  // Drawn only while touches are what the player uses (TouchControls::layerShown).
  bool hiddenUntilTouched = false;

  // Puts the touch state on this layout's canvas group (adds one when missing).
  void ShowForTouch();
  void OnEnable() override { ShowForTouch(); }
  static void Bind(TypeBinder<TouchLayout>& b) {
    b.Field("layoutName", &TouchLayout::layoutName)
        .Field("hiddenUntilTouched", &TouchLayout::hiddenUntilTouched)
        .ReadOnly("shown", [](TouchLayout&) { return TouchControls::layerShown(); });
  }
};

}  // namespace mech
