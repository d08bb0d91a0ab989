#include "world/patrol.h"

#include "gameplay/gameplay_controller.h"
#include "platform/physics/collider.h"

namespace mech {

void Patrol::Bind(TypeBinder<Patrol>& b) {
  b.Field("health", &Patrol::health)
      .Field("AttackRange", &Patrol::AttackRange)
      .Field("isGrounded", &Patrol::isGrounded)
      .Field("state", &Patrol::state)
      .Op("OnHit", &Patrol::OnHit)
      .Op("Death", &Patrol::Death);
}

void Patrol::OnHit(const Vec3& hitPosition) {
  if (isDead()) return;
  health -= 100;
  if (health > 0) return;
  Death();
  if (GameplayController* gc = GameplayController::Instance()) gc->OnEnemyDeath(&gameObject(), hitPosition);
}

void Patrol::Death() {
  if (isDead()) return;
  state = State::Die;
  gameObject().SetTag("Untagged");
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) c->SetEnabled(false);
  // Lie down where it fell, then go.
  transform().SetRotation(transform().rotation() * FromEuler({-90.0f, 0.0f, 0.0f}));
  transform().SetPosition(transform().position() + Vec3(0.0f, 0.3f, 0.0f));
  gameObject().engine().Destroy(&gameObject(), corpseSeconds);
}

}  // namespace mech
