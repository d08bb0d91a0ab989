/*
 * Keeps an image's fill amount in range, sizes its element to the sprite and takes its memory from
 * a pool sized for this class.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/core/slab_pool.h"

namespace mech {

namespace {
constinit TokenPlaces g_places(sizeof(Image), 256);
}  // namespace

void* Image::operator new(size_t size) { return g_places.New(size); }
void Image::operator delete(void* p, size_t size) { g_places.Delete(p, size); }

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!rt || sprite.size().x <= 0 || sprite.size().y <= 0) return;
  // The sprite's pixels whatever the anchors said: collapse them to a point so that sizeDelta is the size.
  rt->anchorMax = rt->anchorMin;
  // Layout adds sizeDelta to the anchors' span: on a 400-wide parent, anchors 0 and 1 would make a
  // 64-pixel sprite 464 wide. anchorMin is kept, so a stretched element may shift towards its
  // lower-left anchor.
  rt->sizeDelta = sprite.size();
}

void Image::Bind(TypeBinder<Image>& b) {
  b.Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Property(
          "fillAmount", [](Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); })
      .ReadOnly("sprite", [](Image& i) { return i.sprite.name; });
}

}  // namespace mech
