/*
 * Waits out a clip's length from the moment of enabling, starting a screen fade shortly before the
 * end, then activates a list of objects and deactivates its own. The waiting is by time alone; the
 * clip itself is not played here.
 */
#include "ui_motion/enable_object_after_animation.h"

#include "gameplay/gameplay_controller.h"
#include "gameplay/level_end.h"
#include "platform/core/binding_json.h"
#include "platform/tween/tweens.h"

namespace mech {

void EnableObjectAfterAnimation::Bind(TypeBinder<EnableObjectAfterAnimation>& b) {
  b.Field("activatingObjects", &EnableObjectAfterAnimation::activatingObjects)
      .Field("cameraObject", &EnableObjectAfterAnimation::cameraObject)
      .ReadOnly("waitingClip",
                [](EnableObjectAfterAnimation& c) { return c.waitingClip ? c.waitingClip->name() : std::string(); });
}

void EnableObjectAfterAnimation::OnEnable() {
  // Without a clip the handover is queued with no wait.
  const float wait = waitingClip ? waitingClip->length() : 0.0f;
  Tween::DelayedCall(
      wait - kFadeLead,
      [] {
        if (GameplayController* gc = GameplayController::Instance()) gc->Part<LevelEnd>().FadeInFadeOut(kFadeDuration);
      },
      true, this);
  Tween::DelayedCall(
      wait, [this] { HandOver(); }, true, this);
}

void EnableObjectAfterAnimation::HandOver() {
  for (auto& go : activatingObjects)
    if (go) go->SetActive(true);
  GameplayController* gc = GameplayController::Instance();
  // The camera swap happens only on the last target and with both cameras present; otherwise the
  // cameras stay as they are.
  if (gc && gc->phase.onLastTarget() && cameraObject && gc->Part<LevelEnd>().currentLastBulletCamera) {
    // The new camera goes on before the old one goes off, so there is no moment with neither
    // active.
    cameraObject->SetActive(true);
    gc->Part<LevelEnd>().currentLastBulletCamera->SetActive(false);
  }
  gameObject().SetActive(false);
}

}  // namespace mech
