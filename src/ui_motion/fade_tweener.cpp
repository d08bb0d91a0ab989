#include "ui_motion/fade_tweener.h"

#include "platform/core/binding_json.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"

namespace mech {

void FadeTweener::Bind(TypeBinder<FadeTweener>& b) {
  b.Field("startFadeValue", &FadeTweener::startFadeValue)
      .Field("endFadeValue", &FadeTweener::endFadeValue)
      .Field("delay", &FadeTweener::delay)
      .Field("duration", &FadeTweener::duration);
}

void FadeTweener::OnEnable() {
  CanvasGroup* group = GetComponent<CanvasGroup>();
  if (!group) group = &gameObject().AddComponent<CanvasGroup>();
  group->alpha = startFadeValue;
  // Earlier fades of the group are left running: another component may be fading it too.
  Tween::Fade(*group, endFadeValue, duration).SetDelay(delay).SetOwner(this);
}

}  // namespace mech
