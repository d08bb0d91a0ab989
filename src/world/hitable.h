#pragma once
// A prop that reacts to its first solid hit: its effect appears and, if it has a body, it starts
// to fall and roll instead of standing fixed.
#include "platform/core/runtime.h"

namespace mech {

class Rigidbody;

class Hitable : public Behaviour {
  MECH_COMPONENT(Hitable, Behaviour)

 public:
  Hitable() { SetThinks(false); }
  Prefab hitEffect;
  // The copy made on the first hit, which stands in for the template from then on.
  Ref<GameObject> hitEffectInstance;

  bool hit() const { return once_; }
  void Awake() override;
  void OnCollisionEnter(const Collision& collision) override;
  static void Bind(TypeBinder<Hitable>& b);

 private:
  Ref<Rigidbody> rigid_;
  bool once_ = false;
};

}  // namespace mech
