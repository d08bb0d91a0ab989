/*
 * Plays the fly-through as a chain that renews itself. OnEnable sets the index to one before the
 * first shot, NextShot advances it, and ShowShot starts the camera and fade tweens, then schedules
 * NextShot for the moment the shot ends. Without looping, the chain stops once the index passes
 * the last shot.
 */
#include "menu/cutscene_tweener.h"

#include "platform/core/binding_json.h"
#include "platform/tween/tween.h"

namespace mech {

void CutsceneTweener::Bind(TypeBinder<CutsceneTweener>& b) {
  b.Field("isRandom", &CutsceneTweener::isRandom)
      .Field("isLoop", &CutsceneTweener::isLoop)
      .Field("cameraObject", &CutsceneTweener::cameraObject)
      .Field("fadeImage", &CutsceneTweener::fadeImage);
  b.ReadOnly("sceneIndex", [](CutsceneTweener& c) { return c.sceneIndex(); });
}

void CutsceneTweener::OnEnable() {
  const int n = static_cast<int>(cutscenes.size());
  // From -1: the first "next" shot is then 0 with twice the chance of any other.
  sceneIndex_ = isRandom ? Random::Range(-1, n) : -1;
  NextShot();
}

// When looping, the index wraps: with 3 shots, 2 is followed by 0. An empty list skips the modulo,
// which would divide by zero, and shows nothing.
void CutsceneTweener::NextShot() {
  const int n = static_cast<int>(cutscenes.size());
  int index = sceneIndex_ + 1;
  if (isLoop) {
    if (n > 0) index %= n;
    sceneIndex_ = index;
    if (index < n) ShowShot(static_cast<size_t>(index));
    return;
  }
  sceneIndex_ = index;
  if (index >= n) return;
  ShowShot(static_cast<size_t>(index));
}

void CutsceneTweener::StopCameraTweens() {
  if (!cameraObject) return;
  Tween::Kill(cameraObject.get());
  Tween::Kill(&cameraObject->transform());
}

void CutsceneTweener::ShowShot(size_t index) {
  const Cutscene& shot = cutscenes[index];
  const float d = shot.duration;
  shotsStarted_++;
  // The previous shot's tweens must go first, or they would go on moving the camera against the
  // new ones.
  StopCameraTweens();
  if (fadeImage) {
    Tween::Kill(fadeImage.get());
    fadeImage->color = Color{0.0f, 0.0f, 0.0f, 1.0f};
    Tween::Fade(*fadeImage, 0.0f, d * 0.1f).SetOwner(this);
  }
  if (cameraObject && shot.startingTransform && shot.endingTransform) {
    Transform& cam = cameraObject->transform();
    cam.SetPosition(shot.startingTransform->position());
    cam.SetRotation(shot.startingTransform->rotation());
    Tween::Move(cam, shot.endingTransform->position(), d);
    Tween::Rotate(cam, shot.endingTransform->eulerAngles(), d, RotateMode::Fast);
  }
  // Real time, owned by this component: they outlive a deactivation, not a destruction.
  Ref<Image> fade = fadeImage;
  // With the default 5 s, the fade-in lasts 0.5 s, this fade-out starts at 4.5 s and the next shot
  // at 5 s.
  Tween::DelayedCall(
      d * 0.9f,
      [fade, d] {
        if (fade) Tween::Fade(*fade, 1.0f, d * 0.1f);
      },
      true, this);
  Tween::DelayedCall(
      d, [this] { NextShot(); }, true, this);
}

void CutsceneTweener::OnDisable() {
  StopCameraTweens();
  if (fadeImage) {
    Tween::Kill(fadeImage.get());
    fadeImage->color = Color{0.0f, 0.0f, 0.0f, 0.0f};
  }
}

}  // namespace mech
