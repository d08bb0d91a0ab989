/*
 * Decides whether a button reacts to the pointer and turns presses and clicks into a tint and a
 * call to its listeners. Press, click and tint each ask IsInteractable afresh, so a button
 * switched off between press and click does not fire.
 */
#include "platform/ui/button.h"

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"

namespace mech {

// The first reason found wins, and an empty string means none was found. The raycast check is made
// only here, not in IsInteractable.
std::string Button::WhyNotClickable() const {
  if (!gameObject().activeInHierarchy()) return "inactive in hierarchy";
  if (!enabled()) return "button disabled";
  if (!interactable) return "not interactable";
  if (!CanvasGroup::AllowsInteraction(gameObject())) return "a canvas group above is not interactable";
  if (!CanvasGroup::AllowsRaycasts(gameObject())) return "a canvas group above does not block raycasts";
  return {};
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Button::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

Color Button::CurrentTint() const {
  // Disabled wins over pressed, so a button switched off while held shows the disabled colour.
  Color c = !IsInteractable() ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
  return c * colors.colorMultiplier;
}

void Button::OnPointerDown(const PointerEventData&) { pressed_ = IsInteractable(); }
void Button::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::Bind(TypeBinder<Button>& b) {
  b.Field("interactable", &Button::interactable)
      .ReadOnly("isPressed", [](Button& btn) { return btn.isPressed(); })
      .ReadOnly("listenerCount", [](Button& btn) { return static_cast<int>(btn.onClick.listenerCount()); });
}

}  // namespace mech
