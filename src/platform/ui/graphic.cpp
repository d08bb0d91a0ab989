/*
 * Works out the colour a graphic is drawn with at the moment of asking, leaving its stored colour
 * untouched, and finds the rectangle and canvas it belongs to.
 */
#include "platform/ui/graphic.h"

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

namespace mech {

const TypeInfo& Graphic::StaticType() {
  static const TypeInfo& info = TypeInfo::Make<Graphic, Behaviour>("Graphic");
  return info;
}

Color Graphic::RenderColor() const {
  Color c = color;
  // The button on this object may be set to tint another graphic, so it counts here just when its
  // target is this one.
  if (auto* b = GetComponent<Button>(); b && b->graphic() == this) c *= b->CurrentTint();
  c.a *= CanvasGroup::AlphaFor(gameObject());
  return c;
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void Graphic::Bind(TypeBinder<Graphic>& b) {
  b.Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Property(
          "alpha", [](Graphic& g) { return g.alpha(); }, [](Graphic& g, float a) { g.SetAlpha(a); });
}

}  // namespace mech
