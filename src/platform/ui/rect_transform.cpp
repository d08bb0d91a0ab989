/*
 * Computes where a UI element lands on the screen by laying out its chain of ancestors from the
 * top down. PlacementOf gathers the chain up to the outermost canvas, then runs Place downwards,
 * feeding one result in as the parent of the next. Nothing is cached, so a query sees the current
 * fields but costs a walk through the ancestors. SetScreenPosition goes the other way, inverting
 * the parent's placement to find the anchored position.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/core/slab_pool.h"
#include "platform/ui/canvas.h"

namespace mech {

namespace {
constinit TokenPlaces g_places(sizeof(RectTransform), 256);
}  // namespace

void* RectTransform::operator new(size_t size) { return g_places.New(size); }
void RectTransform::operator delete(void* p, size_t size) { g_places.Delete(p, size); }

bool UiPlacement::ToLocal(Vec2 screen, Vec2& local) const {
  float det = glm::determinant(axes);
  // A zero scale on one axis leaves no inverse; `local` is then untouched, so callers must check
  // the result first.
  if (std::abs(det) < 1e-12f) return false;
  local = glm::inverse(axes) * (screen - origin);
  return true;
}

bool UiPlacement::Contains(Vec2 screen) const {
  Vec2 local;
  return onScreen && ToLocal(screen, local) && rect.Contains(local);
}

UiRect UiPlacement::ScreenBounds() const {
  Vec2 corners[4] = {ToScreen(rect.min), ToScreen({rect.max.x, rect.min.y}), ToScreen(rect.max),
                     ToScreen({rect.min.x, rect.max.y})};
  // Starts from a real corner, since a zero rectangle would pull the screen origin into the
  // bounds.
  UiRect out{corners[0], corners[0]};
  for (const Vec2& c : corners) {
    out.min = glm::min(out.min, c);
    out.max = glm::max(out.max, c);
  }
  return out;
}

void RectTransform::Stretch() {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  sizeDelta = Vec2(0.0f);
  SetAnchoredPosition(Vec2(0.0f));
}

RectTransform* RectTransform::parentRectTransform() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

UiRect RectTransform::rect() const { return ScreenPlacement().rect; }

// The point of the parent's rectangle the anchored position counts from.
static Vec2 AnchorReference(const RectTransform& rt, const UiRect& p) {
  Vec2 anchorLo = p.min + rt.anchorMin * p.size();
  Vec2 anchorHi = p.min + rt.anchorMax * p.size();
  // With a parent spanning 0 to 400, anchors 0.25 and 0.75 and pivot 0.5, the anchors stand at 100
  // and 300 and the reference at 200.
  return anchorLo + (anchorHi - anchorLo) * rt.pivot;
}

static UiPlacement LayOut(const RectTransform& rt, const Transform& t, const UiPlacement& parent) {
  const UiRect& p = parent.rect;
  // On a 400-wide parent, anchors 0 and 1 with a sizeDelta of -20 give 380; equal anchors leave
  // sizeDelta as the whole size.
  Vec2 size = (rt.anchorMax - rt.anchorMin) * p.size() + rt.sizeDelta;
  Vec2 pivotInParent = AnchorReference(rt, p) + rt.anchoredPosition();

  glm::mat3 rs = glm::mat3_cast(t.localRotation()) * glm::mat3(glm::scale(Mat4(1.0f), t.localScale()));
  // Keeps the x and y part of the 3D rotation and scale, so a turn about x or y shows as a
  // flattening.
  glm::mat2 own(rs[0][0], rs[0][1], rs[1][0], rs[1][1]);

  UiPlacement out;
  out.onScreen = parent.onScreen;
  out.origin = parent.ToScreen(pivotInParent);
  // The element's own scale and rotation apply first, then the parent's. As local points count
  // from the pivot, the element turns and grows about it.
  out.axes = parent.axes * own;
  out.rect.min = -rt.pivot * size;
  out.rect.max = (Vec2(1.0f) - rt.pivot) * size;
  return out;
}

UiPlacement RectTransform::Place(const GameObject& go, const UiPlacement& parent) {
  // The outermost canvas ignores `parent` and starts the layout; a nested one is laid out by its
  // RectTransform like other elements.
  if (auto* c = go.GetComponent<Canvas>(); c && !c->parentCanvas()) return c->RootPlacement();
  if (auto* rt = go.GetComponent<RectTransform>()) return LayOut(*rt, go.transform(), parent);
  return parent;
}

// From the outermost canvas down to `go`.
static UiPlacement PlacementOf(const GameObject& go) {
  std::vector<const GameObject*> chain;
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    chain.push_back(&t->gameObject());
    // Objects above the outermost canvas have no say in the layout, so the chain ends here.
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && !c->parentCanvas()) break;
  }
  UiPlacement placement;
  const GameObject* top = chain.back();
  if (!top->GetComponent<Canvas>()) placement.onScreen = false;  // not under any canvas
  placement = RectTransform::Place(*top, placement);
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) placement = RectTransform::Place(**it, placement);
  return placement;
}

UiPlacement RectTransform::ScreenPlacement() const { return PlacementOf(gameObject()); }

void RectTransform::SetScreenPosition(Vec2 screen) {
  Transform* p = transform().parent();
  if (!p) return;
  UiPlacement parent = PlacementOf(p->gameObject());
  Vec2 local;
  if (!parent.ToLocal(screen, local)) return;
  // Undoes LayOut, which adds the anchor reference to the anchored position: if the point is 250
  // in the parent's units and the reference 200, the anchored position becomes 50.
  SetAnchoredPosition(local - AnchorReference(*this, parent.rect));
}

void RectTransform::SetParent(Transform* parent, bool keepScreenPosition) {
  // Must be read before re-parenting, because the placement depends on the current ancestors.
  Vec2 seen = screenPosition();
  transform().SetParent(parent, false);
  if (keepScreenPosition) SetScreenPosition(seen);
}

UiRect RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? PlacementOf(p->gameObject()).rect : UiRect{};
}

void RectTransform::Bind(TypeBinder<RectTransform>& b) {
  b.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Property(
          "anchoredPosition", [](RectTransform& r) { return r.anchoredPosition(); },
          [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); })
      .Property(
          "anchoredPosition3D", [](RectTransform& r) { return r.anchoredPosition3D(); },
          [](RectTransform& r, Vec3 v) { r.SetAnchoredPosition3D(v); });
}

}  // namespace mech
