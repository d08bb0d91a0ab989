#pragma once
// A sprite drawn in the element's rectangle, whole (Simple) or partly (Filled: a bar or a clock
// face revealed by fillAmount).
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace mech {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
// Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.

class Image final : public Graphic {
  MECH_COMPONENT(Image, Graphic)

 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to [0, 1]
  // Sizes the element to the sprite's pixel size (nothing without a sprite size).
  void SetNativeSize();

  static void Bind(TypeBinder<Image>& b);
  // Places from a pool with the life token in front (TokenPlaces): a tween's check that the
  // element lives and what it writes are one cache line, or two side by side.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace mech

MECH_ENUM_NAMES(mech::ImageType, "Simple", "Filled")
MECH_ENUM_NAMES(mech::FillMethod, "Horizontal", "Vertical", "Radial360")
