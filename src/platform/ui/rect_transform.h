#pragma once
// The rectangle of a UI element, a component beside the object's Transform. The Transform keeps
// the element's local scale and rotation; this keeps where the element sits inside its parent's
// rectangle: anchors (fractions of the parent), a pivot (fraction of itself), an offset from the
// anchor point (anchoredPosition) and a size beyond the anchors' span (sizeDelta).
//
// The Transform's position plays no part in UI layout: place elements by anchoredPosition, or on a
// screen point with SetScreenPosition, and re-parent them with RectTransform::SetParent.
//
// Screen coordinates are pixels with the origin at the bottom-left and Y up; a backend whose
// window counts Y downwards flips it when it feeds the pointer in.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech {

class Canvas;
class GameObject;

struct UiRect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where an element lands on the screen: screen = origin + axes * local, for local points of `rect`
// (local coordinates are relative to the element's pivot). Rotation and scale of every parent are
// folded into `axes`, so rotated and scaled elements hit-test exactly.
struct UiPlacement {
  Vec2 origin{0.0f};
  glm::mat2 axes{1.0f};
  UiRect rect;
  bool onScreen = true;  // false for world-space canvases, which the screen cannot place alone

  Vec2 ToScreen(Vec2 local) const { return origin + axes * local; }
  bool ToLocal(Vec2 screen, Vec2& local) const;  // false when the element is squashed flat
  bool Contains(Vec2 screen) const;
  UiRect ScreenBounds() const;  // axis-aligned bounds of the four corners
};

class RectTransform final : public Component {
  MECH_COMPONENT(RectTransform, Component)
  // First, so that it shares the place's first cache line with the life token: slides and shakes
  // write it every frame.
  Vec3 anchored_{0.0f};

 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 sizeDelta{100.0f};

  Vec2 anchoredPosition() const { return {anchored_.x, anchored_.y}; }
  void SetAnchoredPosition(Vec2 p) { anchored_.x = p.x, anchored_.y = p.y; }
  // The third value moves the element towards or away from a camera-space or world-space canvas.
  Vec3 anchoredPosition3D() const { return anchored_; }
  void SetAnchoredPosition3D(Vec3 p) { anchored_ = p; }
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
  // Stretches over the whole parent with no margin.
  void Stretch();

  // Where the pivot stands on the screen.
  Vec2 screenPosition() const { return ScreenPlacement().origin; }
  // Moves the element (by its anchored position) so that its pivot stands on `screen`.
  void SetScreenPosition(Vec2 screen);
  // Re-parents the element; with keepScreenPosition it stays where it was seen, which a UI
  // element needs instead of Transform::SetParent's world-position rule.
  void SetParent(Transform* parent, bool keepScreenPosition = true);

  // The element's own rectangle in its local units, relative to its pivot (its size is `.size()`).
  UiRect rect() const;
  // The rectangle of the parent this element is laid out in (the canvas's for a top element).
  UiRect parentRect() const;
  RectTransform* parentRectTransform() const;
  Canvas* canvas() const;  // nearest canvas at or above this element
  UiPlacement ScreenPlacement() const;
  UiRect ScreenRect() const { return ScreenPlacement().ScreenBounds(); }
  bool ContainsScreenPoint(Vec2 screen) const { return ScreenPlacement().Contains(screen); }

  // Lays out `go` inside a parent already placed: its own rectangle if it has a RectTransform,
  // else the parent's rectangle unchanged.
  static UiPlacement Place(const GameObject& go, const UiPlacement& parent);

  static void Bind(TypeBinder<RectTransform>& b);

  // Places from a pool with the life token in front (TokenPlaces): a tween's check that the
  // element lives and what it writes are one cache line, or two side by side.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
};

}  // namespace mech
