/*
 * Scrolls a content rectangle inside a viewport by a normalized position from 0 to 1 on both axes.
 * Drags and bound properties go through SetNormalizedPosition, which clamps the value and has
 * PlaceContent turn it into the content's anchored position.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"

namespace mech {

Vec2 ScrollRect::overflow() const {
  RectTransform* c = content.get();
  RectTransform* v = viewport.get() ? viewport.get() : GetComponent<RectTransform>();
  if (!c || !v) return Vec2(0.0f);
  // Content 1000 tall in a viewport of 400 overflows by 600; content smaller than the viewport
  // gives 0, not a negative range.
  return glm::max(c->rect().size() - v->rect().size(), Vec2(0.0f));
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  normalized_ = glm::clamp(p, Vec2(0.0f), Vec2(1.0f));
  PlaceContent();
}

void ScrollRect::PlaceContent() {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 over = overflow();
  Vec2 pos = c->anchoredPosition();
  // Showing more of the right means moving the content left; showing the top means moving it down.
  if (horizontal) pos.x = -normalized_.x * over.x;
  // With an overflow of 600, position 1 puts the content at 0 and position 0 puts it at 600.
  if (vertical) pos.y = (1.0f - normalized_.y) * over.y;
  c->SetAnchoredPosition(pos);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!isActiveAndEnabled()) return;
  Vec2 over = overflow();
  RectTransform* c = content.get();
  if (!c) return;
  // Pointer pixels to content units: the content's on-screen scale along each axis.
  UiRect screen = c->ScreenRect();
  Vec2 local = c->rect().size();
  Vec2 pixelsPerUnit{local.x > 0 ? screen.size().x / local.x : 1.0f, local.y > 0 ? screen.size().y / local.y : 1.0f};
  Vec2 n = normalized_;
  // A drag of 60 pixels to the right, at one pixel per unit and an overflow of 600, lowers the
  // position by 0.1, which moves the content 60 units right, along with the pointer. The overflow
  // test also prevents a division by zero.
  if (horizontal && over.x > 0) n.x -= e.delta.x / pixelsPerUnit.x / over.x;
  if (vertical && over.y > 0) n.y -= e.delta.y / pixelsPerUnit.y / over.y;
  SetNormalizedPosition(n);
}

void ScrollRect::Bind(TypeBinder<ScrollRect>& b) {
  b.Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Property(
          "normalizedPosition", [](ScrollRect& s) { return s.normalizedPosition(); },
          [](ScrollRect& s, Vec2 v) { s.SetNormalizedPosition(v); })
      .Property(
          "horizontalNormalizedPosition", [](ScrollRect& s) { return s.horizontalNormalizedPosition(); },
          [](ScrollRect& s, float v) { s.SetHorizontalNormalizedPosition(v); })
      .Property(
          "verticalNormalizedPosition", [](ScrollRect& s) { return s.verticalNormalizedPosition(); },
          [](ScrollRect& s, float v) { s.SetVerticalNormalizedPosition(v); });
}

}  // namespace mech
