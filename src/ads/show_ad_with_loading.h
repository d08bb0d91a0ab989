#pragma once
// The advert-announcement panel: while it is up the world all but stops (0.00001, never 0), the
// big banner stands beside a countdown of images, then an interstitial is shown and, half a
// second later, the game goes on and the panel hides itself.
#include <vector>

#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace mech {

class ShowAdWithLoading : public Behaviour {
  MECH_COMPONENT(ShowAdWithLoading, Behaviour)

 public:
  ShowAdWithLoading() { SetThinks(false); }
  Ref<Image> countDownImageComponent;
  std::vector<Sprite> countDownSprites;  // the countdown frames, in the order shown

  void OnEnable() override;
  static void Bind(TypeBinder<ShowAdWithLoading>& b);

  // Where the countdown stands: the index of the frame on show, -1 before the first and after the
  // last.
  int countDownIndex() const { return countDownIndex_; }

 private:
  Sequence CountDownManager();
  int countDownIndex_ = -1;
};

}  // namespace mech
