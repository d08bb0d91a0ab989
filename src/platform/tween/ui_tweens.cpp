// Tweens of UI widgets: anchored positions and sizes, opacity and colour, scroll positions.
#include "platform/tween/property_tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace mech {

using detail::PropertyTween;

namespace {
// The accessors below receive their object as a void pointer, so each cast must name the very type
// whose address was handed to PropertyTween; a cast from void to a base or derived type would not
// adjust the address.
RectTransform& R(void* o) { return *static_cast<RectTransform*>(o); }
Graphic& G(void* o) { return *static_cast<Graphic*>(o); }
ScrollRect& S(void* o) { return *static_cast<ScrollRect*>(o); }
}  // namespace

// Slides and sizes file under the element's Transform, with its scales and rotations.
Tween Tween::AnchorPos(RectTransform& r, const Vec2& end, float duration, bool snapping) {
  return PropertyTween<Vec2>(
      r, &r.transform(), &r, [](void* o, int) { return R(o).anchoredPosition(); },
      [](void* o, int, const Vec2& v) { R(o).SetAnchoredPosition(v); }, end, duration, snapping);
}

// The axis goes in as PropertyTween's last argument and comes back to both accessors, so one pair
// of functions serves x (0) and y (1) without capturing anything.
static Tween AnchorAxis(RectTransform& r, int axis, float end, float duration, bool snapping) {
  return PropertyTween<float>(
      r, &r.transform(), &r, [](void* o, int axis) { return R(o).anchoredPosition()[axis]; },
      [](void* o, int axis, const float& v) {
        // The whole position is read afresh at each write and only one axis replaced: at (10, 20),
        // an x value of 15 gives (15, 20). This lets an x and a y tween run on the same element
        // without undoing each other.
        Vec2 a = R(o).anchoredPosition();
        a[axis] = v;
        R(o).SetAnchoredPosition(a);
      },
      end, duration, snapping, axis);
}
Tween Tween::AnchorPosX(RectTransform& r, float end, float duration, bool snapping) {
  return AnchorAxis(r, 0, end, duration, snapping);
}
Tween Tween::AnchorPosY(RectTransform& r, float end, float duration, bool snapping) {
  return AnchorAxis(r, 1, end, duration, snapping);
}

Tween Tween::AnchorPos3D(RectTransform& r, const Vec3& end, float duration, bool snapping) {
  return PropertyTween<Vec3>(
      r, &r.transform(), &r, [](void* o, int) { return R(o).anchoredPosition3D(); },
      [](void* o, int, const Vec3& v) { R(o).SetAnchoredPosition3D(v); }, end, duration, snapping);
}

Tween Tween::SizeDelta(RectTransform& r, const Vec2& end, float duration, bool snapping) {
  // Arguments go by position, so the axis 0 and the kind, left to their defaults elsewhere, must
  // be spelled out to give the one after them.
  return PropertyTween<Vec2>(
      r, &r.transform(), &r, [](void* o, int) { return R(o).sizeDelta; },
      [](void* o, int, const Vec2& v) { R(o).sizeDelta = v; }, end, duration, snapping, 0, PropKind<Vec2>(),
      detail::LastByte(r.sizeDelta));
}

Tween Tween::Fade(Graphic& g, float end, float duration) {
  // Writes alpha alone and leaves red, green and blue to others. It files under the Graphic, not
  // the Transform, so killing by the Transform ends the element's slides but not its fade.
  return PropertyTween<float>(
      g, &g, &g, [](void* o, int) { return G(o).color.a; }, [](void* o, int, const float& a) { G(o).color.a = a; }, end,
      duration, false, 0, PropKind<float>(), detail::LastByte(g.color.a));
}

Tween Tween::Fade(CanvasGroup& g, float end, float duration) {
  // Changes the group's own alpha; the colours of the graphics are not written.
  return PropertyTween<float>(
      g, &g, &g, [](void* o, int) { return static_cast<CanvasGroup*>(o)->alpha; },
      [](void* o, int, const float& a) { static_cast<CanvasGroup*>(o)->alpha = a; }, end, duration);
}

Tween Tween::ColorTo(Graphic& g, const Vec4& end, float duration) {
  // Writes all four channels, alpha included. Run beside a Fade of the same graphic, the tween
  // made later has the last word on alpha, since tweens move in the order they were made.
  return PropertyTween<Vec4>(
      g, &g, &g, [](void* o, int) { return G(o).color; }, [](void* o, int, const Vec4& c) { G(o).color = c; }, end,
      duration, false, 0, PropKind<Vec4>(), detail::LastByte(g.color));
}

Tween Tween::NormalizedPos(ScrollRect& s, const Vec2& end, float duration, bool snapping) {
  // All three scroll tweens file under the ScrollRect, so killing by it ends them together, while
  // killing by the Transform does not reach them.
  return PropertyTween<Vec2>(
      s, &s, &s, [](void* o, int) { return S(o).normalizedPosition(); },
      [](void* o, int, const Vec2& v) { S(o).SetNormalizedPosition(v); }, end, duration, snapping);
}

Tween Tween::HorizontalNormalizedPos(ScrollRect& s, float end, float duration, bool snapping) {
  return PropertyTween<float>(
      s, &s, &s, [](void* o, int) { return S(o).horizontalNormalizedPosition(); },
      [](void* o, int, const float& v) { S(o).SetHorizontalNormalizedPosition(v); }, end, duration, snapping);
}

Tween Tween::VerticalNormalizedPos(ScrollRect& s, float end, float duration, bool snapping) {
  return PropertyTween<float>(
      s, &s, &s, [](void* o, int) { return S(o).verticalNormalizedPosition(); },
      [](void* o, int, const float& v) { S(o).SetVerticalNormalizedPosition(v); }, end, duration, snapping);
}

}  // namespace mech
