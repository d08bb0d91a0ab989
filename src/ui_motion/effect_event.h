#pragma once
// The effects of a character's attacks, called by animation events of its clips: an effect made
// from a template at the attack point (with the attack's hit zone switched on for half a second),
// a flying effect, and effect objects already inside the character switched on. Effects made from
// templates are left to remove themselves.
#include "foundation/singleton.h"
#include "platform/core/runtime.h"

namespace mech {

class EffectEvent : public Singleton<EffectEvent> {
  MECH_COMPONENT(EffectEvent, Singleton<EffectEvent>)

 public:
  EffectEvent() { SetThinks(false); }

  Prefab Effect;
  Ref<Transform> AttachPoint;
  Prefab FlyingEffectTemplate;
  Ref<GameObject> AdditionalEffect, CharacterEffect, CharacterEffect2;
  // Carried for the scenes; nothing reads them.
  Ref<Transform> CharacterAttachPoint, CharacterAttachPoint2, AdditionalEffectAttachPoint;
  Ref<GameObject> Sprint;

  static constexpr float kHitZoneSeconds = 0.5f;
  static constexpr float kFlyingEffectRise = 0.2f;

  void ActivateEffect();
  void ActivateFlyingEffect();
  void ActivateAdditionalEffect();
  void ActivateCharacterEffect();
  void ActivateCharacterEffect2();

  void OnEnable() override;
  static void Bind(TypeBinder<EffectEvent>& b);

 private:
  Vec3 AttachPosition() const;
};

}  // namespace mech
