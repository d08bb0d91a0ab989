/*
 * Handles a prop's first collision by spawning its effect at the prop's own position and rotation
 * and releasing its body to physics.
 */
#include "world/hitable.h"

#include "platform/core/binding_json.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"

namespace mech {

void Hitable::Bind(TypeBinder<Hitable>& b) {
  b.Field("hitEffect", &Hitable::hitEffectInstance).ReadOnly("once", [](Hitable& h) { return h.once_; });
}

void Hitable::Awake() { rigid_ = Ref<Rigidbody>(GetComponent<Rigidbody>()); }

void Hitable::OnCollisionEnter(const Collision&) {
  if (once_) return;
  // Latched before anything is spawned, so later contacts cannot make a second effect.
  once_ = true;
  if (hitEffect) {
    GameObject& copy = gameObject().engine().Instantiate(hitEffect, transform().position(), transform().rotation());
    hitEffectInstance = Ref<GameObject>(&copy);
    copy.SetActive(true);
  }
  if (rigid_) rigid_->SetIsKinematic(false);
}

}  // namespace mech
