/*
 * Turns raw pointer positions into calls on handler components. A down hit-tests once and stores
 * the handlers it finds in that pointer's Press; later moves and the up go to those stored
 * handlers, wherever the pointer is by then, and the up clears them. Raycasts and the draw list
 * share the WalkUi order, while Click leaves pointer state alone and invokes onClick directly.
 */
#include "platform/ui/ui_input.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_walk.h"

namespace mech {

namespace {

// The nearest component implementing I at or above `from` that is running.
template <class I>
Component* FindHandler(GameObject* from) {
  // Climbs from the object itself, so a press on a label inside a button finds the button's
  // handler; a null start yields null.
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (!dynamic_cast<I*>(c.get())) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
      return c.get();
    }
  }
  return nullptr;
}

// A handler under a non-interactable group still takes the event (nothing beneath it gets it),
// but does nothing with it.
template <class I, class F>
void Dispatch(const Ref<Component>& handler, F&& f) {
  // The handler was found at press time and may have gone or been disabled since, so its state is
  // tested again here.
  Component* c = handler.get();
  if (!c || !CanvasGroup::AllowsInteraction(c->gameObject())) return;
  if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) return;
  if (auto* i = dynamic_cast<I*>(c)) f(*i);
}

}  // namespace

UiInput::UiInput(Engine& engine) : engine_(engine) {}

std::vector<Graphic*> UiInput::RaycastAll(Vec2 position) const {
  std::vector<Graphic*> hits;
  WalkUi(engine_, [&](const UiVisit& v) {
    if (v.graphic->raycastTarget && v.raycastsAllowed && v.placement.Contains(position)) hits.push_back(v.graphic);
  });
  // The walk runs bottom to top, so reversing puts the top-most hit first.
  return {hits.rbegin(), hits.rend()};
}

Graphic* UiInput::Raycast(Vec2 position) const {
  Graphic* top = nullptr;
  WalkUi(engine_, [&](const UiVisit& v) {
    if (v.graphic->raycastTarget && v.raycastsAllowed && v.placement.Contains(position)) top = v.graphic;
  });
  return top;
}

PointerEventData UiInput::MakeEvent(const Press& p, int pointerId, Vec2 delta, GameObject* hit) const {
  PointerEventData e;
  e.pointerId = pointerId;
  e.position = p.position;
  e.pressPosition = p.pressPosition;
  e.delta = delta;
  e.dragging = p.dragging;
  e.hitObject = hit;
  return e;
}

void UiInput::PointerDown(Vec2 position, int pointerId) {
  Graphic* hit = Raycast(position);
  GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
  Press& p = pointers_[pointerId];
  // Starts afresh, dropping whatever a press without an up left behind.
  p = Press{};
  p.down = true;
  p.position = p.pressPosition = position;
  p.downHandler = FindHandler<IPointerDownHandler>(hitObject);
  p.clickHandler = FindHandler<IPointerClickHandler>(hitObject);
  p.dragHandler = FindHandler<IDragHandler>(hitObject);
  p.upHandler = FindHandler<IPointerUpHandler>(hitObject);
  p.eligibleForClick = static_cast<bool>(p.clickHandler);
  // A press that only a drag or up handler takes leaves pressObject null.
  Component* owner = p.downHandler ? p.downHandler.get() : p.clickHandler.get();
  p.pressObject = owner ? &owner->gameObject() : nullptr;
  PointerEventData e = MakeEvent(p, pointerId, Vec2(0.0f), hitObject);
  Dispatch<IPointerDownHandler>(p.downHandler, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void UiInput::PointerMove(Vec2 position, int pointerId) {
  // Creates the entry for an unseen pointer, whose first delta is then measured from (0, 0).
  Press& p = pointers_[pointerId];
  Vec2 delta = position - p.position;
  p.position = position;
  if (!p.down || !p.dragHandler) return;
  // Distance is taken from the press point, not the last step. With a threshold of 5, a press at
  // (100, 100) moved to (103, 100) stays a press; going on to (103, 104) makes it exactly 5 and
  // starts the drag, whose first delta is just (0, 4).
  if (!p.dragging && glm::length(position - p.pressPosition) >= dragThreshold) {
    p.dragging = true;
    p.eligibleForClick = false;  // a drag is not a click
  }
  if (!p.dragging) return;
  Graphic* hit = Raycast(position);
  PointerEventData e = MakeEvent(p, pointerId, delta, hit ? &hit->gameObject() : nullptr);
  Dispatch<IDragHandler>(p.dragHandler, [&](IDragHandler& h) { h.OnDrag(e); });
}

void UiInput::PointerUp(Vec2 position, int pointerId) {
  Press& p = pointers_[pointerId];
  Vec2 delta = position - p.position;
  p.position = position;
  if (!p.down) return;
  if (p.dragging && delta != Vec2(0.0f)) PointerMove(position, pointerId);
  Graphic* hit = Raycast(position);
  GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
  PointerEventData e = MakeEvent(p, pointerId, delta, hitObject);
  Dispatch<IPointerUpHandler>(p.upHandler, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  // The click follows the up, and only if the search from the release point leads back to the
  // handler pressed; sliding from a button's icon to its label still clicks.
  if (p.eligibleForClick && p.clickHandler && FindHandler<IPointerClickHandler>(hitObject) == p.clickHandler.get())
    Dispatch<IPointerClickHandler>(p.clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  Vec2 last = p.position;
  // Forgets the handlers but keeps the position, so the next move's delta starts from here.
  p = Press{};
  p.position = last;
}

Vec2 UiInput::pointerPosition(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? Vec2(0.0f) : it->second.position;
}

bool UiInput::isPointerDown(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.down;
}

GameObject* UiInput::pressedObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.pressObject.get();
}

ClickResult UiInput::Click(Button& button) {
  std::string why = button.WhyNotClickable();
  if (!why.empty()) return {false, button.gameObject().Path() + ": " + why};
  button.onClick.Invoke();
  return {true, {}};
}

ClickResult UiInput::Click(const std::string& path) {
  GameObject* go = engine_.Find(path);
  if (!go) return {false, path + ": no such object"};
  Button* b = go->GetComponent<Button>();
  if (!b) return {false, path + ": no Button on the object"};
  return Click(*b);
}

std::vector<UiDrawItem> UiInput::DrawList() const {
  std::vector<UiDrawItem> out;
  WalkUi(engine_, [&](const UiVisit& v) {
    Color c = v.graphic->color;
    // Only the graphic the button names as its own is tinted; another graphic on the same object
    // keeps its plain colour.
    if (auto* b = v.graphic->GetComponent<Button>(); b && b->graphic() == v.graphic) c *= b->CurrentTint();
    c.a *= v.groupAlpha;
    out.push_back({v.graphic, v.canvas, v.placement, c});
  });
  return out;
}

}  // namespace mech
