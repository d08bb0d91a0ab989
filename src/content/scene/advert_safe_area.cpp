/*
 * Turns the banner's height from pixels into canvas units in each late update and moves the
 * top-pinned elements by the change since the previous update, so repeated updates do not add up.
 */
#include "content/scene/advert_safe_area.h"

#include "platform/core/binding_json.h"
#include "platform/services/advert_sdk.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace mech::content {

void AdvertSafeArea::Bind(TypeBinder<AdvertSafeArea>& b) {
  b.ReadOnly("inset", [](AdvertSafeArea& a) { return a.inset(); });
}

void AdvertSafeArea::Shift(Transform& parent, float by) {
  for (Transform* child : parent.children()) {
    auto* r = child->gameObject().GetComponent<RectTransform>();
    if (!r) continue;
    if (r->anchorMin.y == 1.0f && r->anchorMax.y == 1.0f) {
      r->SetAnchoredPosition({r->anchoredPosition().x, r->anchoredPosition().y - by});
    } else if (r->anchorMin.y == 0.0f && r->anchorMax.y == 1.0f) {
      Shift(*child, by);  // a stretched group: its top is this layer's top
    }
  }
}

void AdvertSafeArea::LateUpdate() {
  const AdvertSdk* sdk = gameObject().engine().FindSystem<AdvertSdk>();
  float pixels = sdk ? sdk->TopInsetPixels() : 0.0f;
  Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  float scale = canvas && canvas->rootCanvas() ? canvas->rootCanvas()->scaleFactor() : 1.0f;
  // 100 pixels at a scale factor of 2 give 50 canvas units. A scale of zero skips the division.
  float inset = scale > 0.0f ? pixels / scale : pixels;
  if (inset == inset_) return;
  // Going from 0 to 50 moves the elements down by 50. Going back to 0 passes -50, which lifts them
  // again.
  Shift(transform(), inset - inset_);
  inset_ = inset;
}

}  // namespace mech::content
