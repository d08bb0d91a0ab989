#pragma once
// A clickable element. Clicks run onClick when the button is interactable: its own flag and every
// canvas group above allow it, and the button is active and enabled. A button that is not
// interactable still covers what lies under it.
#include <string>

#include "platform/core/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_event.h"

namespace mech {

// Tints the renderer multiplies into the target graphic's colour.
struct ColorBlock {
  Color normalColor = Colors::White;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
};

class Button final : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
  MECH_COMPONENT(Button, Behaviour)

 public:
  Button() { SetThinks(false); }
  bool interactable = true;
  UiEvent onClick;
  Ref<Graphic> targetGraphic;  // none: the first graphic on the button's own object
  ColorBlock colors;

  bool IsInteractable() const;
  // Empty when a click would be taken, else why not ("inactive", "disabled", ...).
  std::string WhyNotClickable() const;
  bool isPressed() const { return pressed_; }
  Color CurrentTint() const;
  Graphic* graphic() const;  // the graphic this button tints

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnDisable() override { pressed_ = false; }

  static void Bind(TypeBinder<Button>& b);

 private:
  bool pressed_ = false;
};

}  // namespace mech
