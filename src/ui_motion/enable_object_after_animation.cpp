#include "ui_motion/enable_object_after_animation.h"

#include "gameplay/gameplay_controller.h"
#include "platform/tween/tweens.h"

namespace mech {

void EnableObjectAfterAnimation::Bind(TypeBinder<EnableObjectAfterAnimation>& b) {
  b.Field("activatingObjects", &EnableObjectAfterAnimation::activatingObjects)
      .Field("cameraObject", &EnableObjectAfterAnimation::cameraObject)
      .ReadOnly("waitingClip",
                [](EnableObjectAfterAnimation& c) { return c.waitingClip ? c.waitingClip->name() : std::string(); });
}

void EnableObjectAfterAnimation::OnEnable() {
  const float wait = waitingClip ? waitingClip->length() : 0.0f;
  Tween::DelayedCall(
      wait - kFadeLead,
      [] {
        if (GameplayController* gc = GameplayController::Instance()) gc->FadeInFadeOut(kFadeDuration);
      },
      true, this);
  Tween::DelayedCall(
      wait, [this] { HandOver(); }, true, this);
}

void EnableObjectAfterAnimation::HandOver() {
  for (auto& go : activatingObjects)
    if (go) go->SetActive(true);
  GameplayController* gc = GameplayController::Instance();
  if (gc && gc->isLastEnemy && cameraObject && gc->currentLastBulletCamera) {
    cameraObject->SetActive(true);
    gc->currentLastBulletCamera->SetActive(false);
  }
  gameObject().SetActive(false);
}

}  // namespace mech
