/*
 * Shows attack effects in two ways: some are instantiated from templates at the attach point,
 * others are objects already present that are just switched on. OnEnable switches the latter off,
 * so they stay hidden until their method is called. Each method does nothing when its effect is
 * not set.
 */
#include "ui_motion/effect_event.h"

#include "platform/core/binding_json.h"
#include "platform/physics/collider.h"
#include "platform/tween/tweens.h"

namespace mech {

void EffectEvent::Bind(TypeBinder<EffectEvent>& b) {
  b.Field("AttachPoint", &EffectEvent::AttachPoint)
      .Field("AdditionalEffect", &EffectEvent::AdditionalEffect)
      .Field("CharacterEffect", &EffectEvent::CharacterEffect)
      .Field("CharacterEffect2", &EffectEvent::CharacterEffect2)
      .Field("CharacterAttachPoint", &EffectEvent::CharacterAttachPoint)
      .Field("CharacterAttachPoint2", &EffectEvent::CharacterAttachPoint2)
      .Field("AdditionalEffectAttachPoint", &EffectEvent::AdditionalEffectAttachPoint)
      .Field("Sprint", &EffectEvent::Sprint)
      .Op("ActivateEffect", &EffectEvent::ActivateEffect)
      .Op("ActivateFlyingEffect", &EffectEvent::ActivateFlyingEffect)
      .Op("ActivateAdditionalEffect", &EffectEvent::ActivateAdditionalEffect)
      .Op("ActivateCharacterEffect", &EffectEvent::ActivateCharacterEffect)
      .Op("ActivateCharacterEffect2", &EffectEvent::ActivateCharacterEffect2);
}

void EffectEvent::OnEnable() {
  for (Ref<GameObject>* effect : {&AdditionalEffect, &CharacterEffect, &CharacterEffect2})
    if (*effect) (*effect)->SetActive(false);
}

// A scene that forgot the attach point still shows its effects, at the character.
Vec3 EffectEvent::AttachPosition() const { return AttachPoint ? AttachPoint->position() : transform().position(); }

void EffectEvent::ActivateEffect() {
  Log::Error("Activate Effect");
  if (!Effect) return;
  GameObject& effect = gameObject().engine().Instantiate(Effect, AttachPosition(), Identity());
  // Activated explicitly, so the copy shows even if it comes out of the template inactive.
  effect.SetActive(true);
  // The hit zone is optional and is looked up on this object, not on the effect; without one only
  // the effect appears.
  if (auto* hitZone = GetComponent<SphereCollider>()) {
    hitZone->SetEnabled(true);
    // The delayed call holds a Ref and tests it when it fires, since the collider may be gone half
    // a second later.
    Ref<SphereCollider> zone(hitZone);
    Tween::DelayedCall(
        kHitZoneSeconds,
        [zone] {
          if (zone) zone->SetEnabled(false);
        },
        true, this);
  }
}

void EffectEvent::ActivateFlyingEffect() {
  if (!FlyingEffectTemplate) return;
  GameObject& effect = gameObject().engine().Instantiate(
      FlyingEffectTemplate, AttachPosition() + Vec3(0.0f, kFlyingEffectRise, 0.0f), Identity());
  effect.SetActive(true);
}

// Nothing here switches the object off again except the next OnEnable; the two character effects
// work the same way.
void EffectEvent::ActivateAdditionalEffect() {
  if (AdditionalEffect) AdditionalEffect->SetActive(true);
}

void EffectEvent::ActivateCharacterEffect() {
  Log::Error("Activate character Effect");
  if (CharacterEffect) CharacterEffect->SetActive(true);
}

void EffectEvent::ActivateCharacterEffect2() {
  if (CharacterEffect2) CharacterEffect2->SetActive(true);
}

}  // namespace mech
