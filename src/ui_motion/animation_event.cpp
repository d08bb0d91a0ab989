/*
 * Each enable queues two one-shot calls, the first activating one list of objects and the later
 * one deactivating another, so an object in both lists ends up inactive. Empty entries are
 * skipped.
 */
#include "ui_motion/animation_event.h"

#include "platform/core/binding_json.h"
#include "platform/tween/tweens.h"

namespace mech {

void AnimationEvent::Bind(TypeBinder<AnimationEvent>& b) {
  b.Field("ObjectsToEnable", &AnimationEvent::ObjectsToEnable)
      .Field("ObjectsToDisable", &AnimationEvent::ObjectsToDisable);
}

void AnimationEvent::OnEnable() {
  Tween::DelayedCall(
      kEnableAfter,
      [this] {
        for (auto& go : ObjectsToEnable)
          if (go) go->SetActive(true);
      },
      true, this);
  Tween::DelayedCall(
      kDisableAfter,
      [this] {
        for (auto& go : ObjectsToDisable)
          if (go) go->SetActive(false);
      },
      true, this);
}

}  // namespace mech
