#pragma once
// Something a canvas draws: a colour, and whether the pointer can land on it. Images and texts
// derive from it. Hiding a graphic is disabling the component.
#include "platform/core/component.h"
#include "platform/ui/color.h"
#include "platform/ui/rect_transform.h"

namespace mech {

class Graphic : public Behaviour {
 public:
  Graphic() { SetThinks(false); }
  Color color = Colors::White;
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  // What the renderer should draw with: the colour, tinted by a button that drives this graphic,
  // times the alpha of the canvas groups above.
  Color RenderColor() const;
  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  static void Bind(TypeBinder<Graphic>& b);
  static const TypeInfo& StaticType();
};

// The name the game's components use for "an image or a text".
using MaskableGraphic = Graphic;

}  // namespace mech
