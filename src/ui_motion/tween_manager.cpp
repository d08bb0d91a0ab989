/*
 * OnEnable looks up the RectTransform, cancels the tweens on it and starts the slide, scale and
 * fade whose flags are set; they run side by side and do not wait for each other. They share one
 * duration, but the slide waits for positionDelay, the scale for delayDuration, and the fades have
 * no delay. The shake has its own duration and is started by the completed scale or by a direct
 * call. This component owns every tween it makes.
 */
#include "ui_motion/tween_manager.h"

#include "menu/animation_handler.h"
#include "platform/core/binding_json.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace mech {
namespace {

// Silent when no animation handler is present.
void PlayCardSound() {
  if (AnimationHandler* handler = AnimationHandler::animationHandler.get()) handler->PlayCardSound();
}

}  // namespace

void TweenManager::Bind(TypeBinder<TweenManager>& b) {
  b.Field("isPosition", &TweenManager::isPosition)
      .Field("isX", &TweenManager::isX)
      .Field("startX", &TweenManager::startX)
      .Field("endX", &TweenManager::endX)
      .Field("isY", &TweenManager::isY)
      .Field("startY", &TweenManager::startY)
      .Field("endY", &TweenManager::endY)
      .Field("positionDelay", &TweenManager::positionDelay)
      .Field("isLoopable", &TweenManager::isLoopable)
      .Field("playSoundOnStart", &TweenManager::playSoundOnStart)
      .Field("playSound", &TweenManager::playSound)
      .Field("isScale", &TweenManager::isScale)
      .Field("startScale", &TweenManager::startScale)
      .Field("endScale", &TweenManager::endScale)
      .Field("delayDuration", &TweenManager::delayDuration)
      .Field("isScaleLoop", &TweenManager::isScaleLoop)
      .Field("scaleLoopType", &TweenManager::scaleLoopType)
      .Field("isShake", &TweenManager::isShake)
      .Field("strength", &TweenManager::strength)
      .Field("shakeDuration", &TweenManager::shakeDuration)
      .Field("isFade", &TweenManager::isFade)
      .Field("isChild", &TweenManager::isChild)
      .Field("startFadeVal", &TweenManager::startFadeVal)
      .Field("endFadeVal", &TweenManager::endFadeVal)
      .Field("isLoop", &TweenManager::isLoop)
      .Field("fadeLoopType", &TweenManager::fadeLoopType)
      .Field("duration", &TweenManager::duration)
      .Field("ease", &TweenManager::ease)
      .Field("rect", &TweenManager::rect)
      .Op("Shake", &TweenManager::Shake);
}

void TweenManager::OnEnable() {
  rect = Ref<RectTransform>(GetComponent<RectTransform>());
  if (!rect) return;
  // Slides and scales of an earlier entrance would fight this one; earlier fades are left alone.
  Tween::Kill(rect.get(), false);
  if (isPosition) Slide();
  if (isScale) ScaleIn();
  if (isFade) Fade();
}

void TweenManager::Slide() {
  // An axis whose flag is off keeps its current coordinate in both the start and the end point, so
  // it stays still. With only isY set, startY -200, endY 0 and the element at (50, 10), it jumps
  // to (50, -200) and slides to (50, 0).
  Vec2 here = rect->anchoredPosition();
  rect->SetAnchoredPosition({isX ? startX : here.x, isY ? startY : here.y});
  here = rect->anchoredPosition();
  const Vec2 end{isX ? endX : here.x, isY ? endY : here.y};
  Tween::AnchorPos(*rect, end, duration, /*snapping=*/false)
      .SetEase(ease)
      .SetUpdate(true)
      .SetLoops(isLoopable ? -1 : 1)
      .SetDelay(positionDelay)
      .SetOwner(this)
      .OnStart([this] {
        // The flag is read when the slide starts, not when it is built, so a change made during
        // positionDelay still counts.
        if (playSoundOnStart) PlayCardSound();
      })
      .OnComplete([this] {
        if (playSound) PlayCardSound();
      });
}

void TweenManager::ScaleIn() {
  Transform& t = transform();
  // Set before the tween is made, so the element already shows at startScale during delayDuration.
  // The defaults shrink it from 2 to 1.
  t.SetLocalScale(Vec3(startScale));
  Tween::Scale(t, Vec3(endScale), duration)
      .SetUpdate(true)
      .SetDelay(delayDuration)
      .SetLoops(isScaleLoop ? -1 : 1)
      .SetOwner(this)
      .OnComplete([this] { Shake(); });
}

void TweenManager::Shake() {
  // The scale's completion calls this unconditionally, so isShake is tested here, which also
  // covers calls made through the binding.
  if (!isShake || !rect) return;
  // strength and shakeDuration both default to 0, so a visible shake needs values for both.
  Tween::ShakeAnchorPos(*rect, shakeDuration, strength, kShakeVibrato, kShakeRandomness, /*snapping=*/false,
                        /*fadeOut=*/true)
      .SetOwner(this);
}

void TweenManager::Fade() {
  // The element's own image fades here once with the default ease, and again below with the
  // subtree, so with isChild it receives two fades at once.
  if (Image* own = GetComponent<Image>()) {
    // The start opacity is applied at once. The defaults run from 1 to 0, which fades out; a panel
    // that should appear needs the two values swapped.
    own->SetAlpha(startFadeVal);
    Tween::Fade(*own, endFadeVal, duration).SetUpdate(true).SetOwner(this);
  }
  // With isChild off, an object that has no Image of its own shows no fade.
  if (!isChild) return;
  for (Image* image : gameObject().GetComponentsInChildren<Image>()) {
    image->SetAlpha(startFadeVal);
    // This is the one fade that takes isLoop and fadeLoopType.
    Tween::Fade(*image, endFadeVal, duration)
        .SetEase(ease)
        .SetUpdate(true)
        .SetLoops(isLoop ? -1 : 1, fadeLoopType)
        .SetOwner(this);
  }
  for (Text* text : gameObject().GetComponentsInChildren<Text>()) {
    text->SetAlpha(startFadeVal);
    Tween::Fade(*text, endFadeVal, duration).SetEase(ease).SetUpdate(true).SetOwner(this);
  }
}

}  // namespace mech
