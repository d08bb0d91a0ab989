/*
 * Blinks a graphic through a chain of delayed calls: OnEnable queues TurnOn, TurnOn queues
 * TurnOff, and TurnOff queues the check that either calls TurnOn again or ends the chain. A chain
 * that ends leaves the graphic disabled.
 */
#include "ui_motion/blinking_tweener.h"

#include "platform/core/binding_json.h"
#include "platform/tween/tweens.h"

namespace mech {

void BlinkingTweener::Bind(TypeBinder<BlinkingTweener>& b) {
  b.Field("delay", &BlinkingTweener::delay)
      .Field("onDuration", &BlinkingTweener::onDuration)
      .Field("offDuration", &BlinkingTweener::offDuration)
      .Field("isLoop", &BlinkingTweener::isLoop)
      .Field("loopCount", &BlinkingTweener::loopCount)
      .Field("loopID", &BlinkingTweener::loopID)
      .Field("maskableGraphic", &BlinkingTweener::maskableGraphic);
}

void BlinkingTweener::OnEnable() {
  maskableGraphic = Ref<MaskableGraphic>(GetComponent<MaskableGraphic>());
  if (!maskableGraphic) return;
  loopID = 0;
  Tween::DelayedCall(
      delay, [this] { TurnOn(); }, true, this);
}

void BlinkingTweener::TurnOn() {
  if (maskableGraphic) maskableGraphic->SetEnabled(true);
  Tween::DelayedCall(
      onDuration, [this] { TurnOff(); }, true, this);
}

void BlinkingTweener::TurnOff() {
  if (maskableGraphic) maskableGraphic->SetEnabled(false);
  Tween::DelayedCall(
      offDuration,
      [this] {
        // Counted after the hidden pause, so with loopCount 3 TurnOn runs at loopID 0, 1 and 2,
        // and the chain stops at 3.
        loopID++;
        if (isLoop || loopID < loopCount) TurnOn();
      },
      true, this);
}

}  // namespace mech
