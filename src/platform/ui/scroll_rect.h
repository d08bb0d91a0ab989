#pragma once
// A scroll view: a content rectangle moved inside a viewport. normalizedPosition (0..1 on each
// axis; x 0 = left edge shown, y 1 = top edge shown) places the content when both are set; the
// content is expected to be anchored at the viewport's top-left with its pivot there.
#include "platform/core/ref.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"

namespace mech {

class ScrollRect final : public Behaviour, public IDragHandler {
  MECH_COMPONENT(ScrollRect, Behaviour)

 public:
  ScrollRect() { SetThinks(false); }
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;

  Vec2 normalizedPosition() const { return normalized_; }
  void SetNormalizedPosition(Vec2 p);  // each axis clamped to [0, 1]
  float horizontalNormalizedPosition() const { return normalized_.x; }
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalized_.y}); }
  float verticalNormalizedPosition() const { return normalized_.y; }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalized_.x, y}); }
  // How far the content reaches past the viewport on each axis, in the content's units.
  Vec2 overflow() const;

  void OnDrag(const PointerEventData& e) override;
  static void Bind(TypeBinder<ScrollRect>& b);

 private:
  void PlaceContent();
  Vec2 normalized_{0.0f, 1.0f};
};

}  // namespace mech
