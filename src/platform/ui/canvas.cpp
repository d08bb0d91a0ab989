/*
 * Turns the screen size and the scaler's settings into the placement a UI tree's layout starts
 * from, and keeps the list of running canvases. RootPlacement takes its scale from scaleFactor,
 * which asks a CanvasScaler on the same object and, in screen space, multiplies by the
 * process-wide UiScale. Enabling and disabling a canvas adds it to and removes it from the
 * engine's CanvasRegistry, which holds bare pointers, so a canvas must leave before it dies.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/application.h"
#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_scale.h"

namespace mech {

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
  // The floor keeps the factor above zero, because RootPlacement divides the screen size by it.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
  // A zero or negative size would break the divisions and logarithms below, so the canvas stays
  // unscaled.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  float ratioW = screen.x / referenceResolution.x, ratioH = screen.y / referenceResolution.y;
  if (screenMatchMode == ScreenMatchMode::Expand) return std::min(ratioW, ratioH);
  if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(ratioW, ratioH);
  // Blend in log space so that a half-way match treats doubling and halving alike.
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With an 800x600 reference, a 1600x600 screen and match 0.5, logW is 1 and logH is 0, so the
  // factor is 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

void CanvasScaler::Bind(TypeBinder<CanvasScaler>& b) {
  b.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

Canvas* Canvas::parentCanvas() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponentInParent<Canvas>() : nullptr;
}

// A nested canvas that overrides sorting counts as a root here, yet rootCanvas() climbs past it,
// since its layout still follows the canvas above.
bool Canvas::isRootCanvas() const { return overrideSorting || !parentCanvas(); }

Canvas* Canvas::rootCanvas() {
  Canvas* c = this;
  while (Canvas* p = c->parentCanvas()) c = p;
  return c;
}

UiScale& UiScale::Current() {
  static UiScale scale;
  return scale;
}

float Canvas::scaleFactor() const {
  float own = 1.0f;
  if (auto* s = GetComponent<CanvasScaler>(); s && s->enabled()) own = s->ComputeScaleFactor(screenSize());
  // A world-space canvas sits in the scene at its own size.
  if (renderMode == RenderMode::WorldSpace) return own;
  return own * std::clamp(UiScale::Current().factor, UiScale::kMin, UiScale::kMax);
}

Vec2 Canvas::screenSize() const { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

UiPlacement Canvas::RootPlacement() const {
  UiPlacement p;
  if (renderMode == RenderMode::WorldSpace) {
    // Sized by its own rectangle in world units; where it lands on the screen is the camera's.
    p.onScreen = false;
    if (auto* rt = GetComponent<RectTransform>()) {
      p.rect.min = -rt->pivot * rt->sizeDelta;
      p.rect.max = (Vec2(1.0f) - rt->pivot) * rt->sizeDelta;
    }
    return p;
  }
  float s = scaleFactor();
  p.axes = glm::mat2(s);
  p.rect.min = Vec2(0.0f);
  // A 1600x1200 screen at factor 2 gives an 800x600 rectangle, which the axes double back to full
  // size.
  p.rect.max = screenSize() / s;
  return p;
}

void Canvas::OnEnable() { gameObject().engine().System<CanvasRegistry>().Add(this); }

void Canvas::OnDisable() {
  // This can run twice, once on disable and again through OnDestroy; removing an absent canvas
  // does nothing.
  if (auto* r = gameObject().engine().FindSystem<CanvasRegistry>()) r->Remove(this);
}

void CanvasRegistry::Add(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void CanvasRegistry::Remove(Canvas* c) { std::erase(canvases_, c); }

void Canvas::Bind(TypeBinder<Canvas>& b) {
  b.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("planeDistance", &Canvas::planeDistance);
}

}  // namespace mech
