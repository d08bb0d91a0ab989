#pragma once
// A flip-book: shows the frames of `sprites` on the image of its object one after another, for as
// long as the object is active.
#include <vector>

#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace mech {

class SpriteAnimationManager : public Behaviour {
  MECH_COMPONENT(SpriteAnimationManager, Behaviour)

 public:
  SpriteAnimationManager() { SetThinks(false); }

  std::vector<Sprite> sprites;
  Ref<Image> targetImage;

  void OnEnable() override;
  static void Bind(TypeBinder<SpriteAnimationManager>& b);

 private:
  Sequence Animate();
};

}  // namespace mech
