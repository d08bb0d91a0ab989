/*
 * Enabling writes startVector into the property that tweenType selects, then builds one tween from
 * there to endVector. The delay, ease and loop settings are chained on after the switch, so the
 * three kinds of motion share them. Completion leads to PlaySound, which can also be called by
 * name through the binding.
 */
#include "ui_motion/rect_tweener.h"

#include "platform/audio/audio_source.h"
#include "platform/core/binding_json.h"
#include "ui_motion/whoosh.h"

namespace mech {

void RectTweener::Bind(TypeBinder<RectTweener>& b) {
  b.Field("tweenType", &RectTweener::tweenType)
      .Field("isLoop", &RectTweener::isLoop)
      .Field("isSound", &RectTweener::isSound)
      .Field("delay", &RectTweener::delay)
      .Field("duration", &RectTweener::duration)
      .Field("startVector", &RectTweener::startVector)
      .Field("endVector", &RectTweener::endVector)
      .Field("loopType", &RectTweener::loopType)
      .Field("rotateMode", &RectTweener::rotateMode)
      .Field("ease", &RectTweener::ease)
      .Field("rect", &RectTweener::rect)
      .Op("PlaySound", &RectTweener::PlaySound);
}

void RectTweener::OnEnable() {
  rect = Ref<RectTransform>(GetComponent<RectTransform>());
  if (!rect) return;
  // A quick disable and enable must restart cleanly rather than fight the motion still running.
  Tween::Kill(rect.get(), false);
  Transform& t = transform();
  Tween tween;
  // Each case writes the start value first, because the tween is given only its end value. The
  // element therefore already stands at startVector while the delay runs.
  switch (tweenType) {
    case TweenType::Scale:
      t.SetLocalScale(startVector);
      tween = Tween::Scale(t, endVector, duration);
      break;
    case TweenType::Position:
      rect->SetAnchoredPosition3D(startVector);
      tween = Tween::AnchorPos3D(*rect, endVector, duration, /*snapping=*/false);
      break;
    case TweenType::Rotation:
      t.SetLocalEulerAngles(startVector);
      tween = Tween::LocalRotate(t, endVector, duration, rotateMode);
      break;
  }
  tween.SetEase(ease).SetDelay(delay).SetUpdate(true).SetLoops(isLoop ? -1 : 1).SetOwner(this).OnComplete([this] {
    PlaySound();
  });
}

// The flag is tested here and not in the completion callback, so a direct call is silent too when
// isSound is off.
void RectTweener::PlaySound() {
  if (!isSound) return;
  AudioSource* source = GetComponent<AudioSource>();
  // An added source is found by the lookup on the next call, so repeated sounds share it.
  if (!source) source = &gameObject().AddComponent<AudioSource>();
  if (AudioClipPtr clip = SceneWhooshClip()) source->PlayOneShot(clip);
}

}  // namespace mech
