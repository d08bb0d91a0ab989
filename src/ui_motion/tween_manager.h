#pragma once
// The all-in-one entrance of a menu panel or card, replayed each time it becomes active: a slide
// of its anchored position along x and/or y, a scale into place that ends in a shake, and a fade of
// its image and of every image and text below it, each part switched by its own flag. Everything
// runs on real time, with the card sound of the menu screen's animations.
#include "platform/core/runtime.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

namespace mech {

class TweenManager : public Behaviour {
  MECH_COMPONENT(TweenManager, Behaviour)

 public:
  TweenManager() { SetThinks(false); }

  // Slide.
  bool isPosition = true;
  bool isX = false;
  float startX = 0.0f, endX = 0.0f;
  bool isY = true;
  float startY = 0.0f, endY = 0.0f;
  float positionDelay = 0.0f;
  bool isLoopable = false;
  bool playSoundOnStart = false;  // the card sound when the slide starts
  bool playSound = false;         // ... and when it ends
  // Scale.
  bool isScale = false;
  float startScale = 2.0f, endScale = 1.0f;
  float delayDuration = 0.0f;
  bool isScaleLoop = false;
  // Carried but not applied: an endless scale restarts from startScale, as the menu expects.
  LoopType scaleLoopType = LoopType::Yoyo;
  // Shake, when the scale ends.
  bool isShake = false;
  float strength = 0.0f;
  float shakeDuration = 0.0f;
  // Fade.
  bool isFade = false;
  bool isChild = true;  // the whole subtree's images and texts too
  float startFadeVal = 1.0f, endFadeVal = 0.0f;
  bool isLoop = false;
  LoopType fadeLoopType = LoopType::Yoyo;
  // All.
  float duration = 1.0f;
  Ease ease = Ease::Linear;
  Ref<RectTransform> rect;

  static constexpr int kShakeVibrato = 10;
  static constexpr float kShakeRandomness = 90.0f;

  void Shake();

  void OnEnable() override;
  static void Bind(TypeBinder<TweenManager>& b);

 private:
  void Slide();
  void ScaleIn();
  void Fade();
};

}  // namespace mech
