// Tweens of UI widgets: anchored positions and sizes, opacity and colour, scroll positions.
#include "platform/tween/property_tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace mech {

using detail::PropertyTween;

// Slides and sizes file under the element's Transform, with its scales and rotations.
Tween Tween::AnchorPos(RectTransform& r, const Vec2& end, float duration, bool snapping) {
  RectTransform* p = &r;
  return PropertyTween<Vec2>(
      r, &r.transform(), [p] { return p->anchoredPosition(); }, [p](const Vec2& v) { p->SetAnchoredPosition(v); }, end,
      duration, snapping);
}

static Tween AnchorAxis(RectTransform& r, int axis, float end, float duration, bool snapping) {
  RectTransform* p = &r;
  return PropertyTween<float>(
      r, &r.transform(), [p, axis] { return p->anchoredPosition()[axis]; },
      [p, axis](const float& v) {
        Vec2 a = p->anchoredPosition();
        a[axis] = v;
        p->SetAnchoredPosition(a);
      },
      end, duration, snapping);
}
Tween Tween::AnchorPosX(RectTransform& r, float end, float duration, bool snapping) {
  return AnchorAxis(r, 0, end, duration, snapping);
}
Tween Tween::AnchorPosY(RectTransform& r, float end, float duration, bool snapping) {
  return AnchorAxis(r, 1, end, duration, snapping);
}

Tween Tween::AnchorPos3D(RectTransform& r, const Vec3& end, float duration, bool snapping) {
  RectTransform* p = &r;
  return PropertyTween<Vec3>(
      r, &r.transform(), [p] { return p->anchoredPosition3D(); }, [p](const Vec3& v) { p->SetAnchoredPosition3D(v); },
      end, duration, snapping);
}

Tween Tween::SizeDelta(RectTransform& r, const Vec2& end, float duration, bool snapping) {
  RectTransform* p = &r;
  return PropertyTween<Vec2>(
      r, &r.transform(), [p] { return p->sizeDelta; }, [p](const Vec2& v) { p->sizeDelta = v; }, end, duration,
      snapping);
}

Tween Tween::Fade(Graphic& g, float end, float duration) {
  Graphic* p = &g;
  return PropertyTween<float>(
      g, p, [p] { return p->color.a; }, [p](const float& a) { p->color.a = a; }, end, duration);
}

Tween Tween::Fade(CanvasGroup& g, float end, float duration) {
  CanvasGroup* p = &g;
  return PropertyTween<float>(
      g, p, [p] { return p->alpha; }, [p](const float& a) { p->alpha = a; }, end, duration);
}

Tween Tween::ColorTo(Graphic& g, const Vec4& end, float duration) {
  Graphic* p = &g;
  return PropertyTween<Vec4>(
      g, p, [p] { return p->color; }, [p](const Vec4& c) { p->color = c; }, end, duration);
}

Tween Tween::NormalizedPos(ScrollRect& s, const Vec2& end, float duration, bool snapping) {
  ScrollRect* p = &s;
  return PropertyTween<Vec2>(
      s, p, [p] { return p->normalizedPosition(); }, [p](const Vec2& v) { p->SetNormalizedPosition(v); }, end, duration,
      snapping);
}

Tween Tween::HorizontalNormalizedPos(ScrollRect& s, float end, float duration, bool snapping) {
  ScrollRect* p = &s;
  return PropertyTween<float>(
      s, p, [p] { return p->horizontalNormalizedPosition(); },
      [p](const float& v) { p->SetHorizontalNormalizedPosition(v); }, end, duration, snapping);
}

Tween Tween::VerticalNormalizedPos(ScrollRect& s, float end, float duration, bool snapping) {
  ScrollRect* p = &s;
  return PropertyTween<float>(
      s, p, [p] { return p->verticalNormalizedPosition(); },
      [p](const float& v) { p->SetVerticalNormalizedPosition(v); }, end, duration, snapping);
}

}  // namespace mech
