/*
 * Applies a body's settings and commands to the simulation and reads its motion back. The settings
 * live in the component, and `slot_` links it to its Bullet body while it is in the simulation; a
 * null slot means it is outside. Setters store the value first and then have the world refresh the
 * body, so settings made outside simply wait in the fields. Velocity and force calls act on the
 * Bullet body directly and wake it, while MovePosition and MoveRotation leave a target in the slot
 * for the next step.
 */
#include "platform/physics/rigidbody.h"

#include <atomic>
#include <cmath>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/world_impl.h"

namespace mech {
namespace {
// The world keys its bodies by this number, so no two may share one; the atomic counter holds to
// that even when bodies are created on several threads.
std::atomic<uint64_t> g_nextBodyOrder{1};
}

Rigidbody::Rigidbody() : creationOrder_(g_nextBodyOrder++) { SetThinks(false); }

Rigidbody::~Rigidbody() {
  // Normally OnDisable has already taken the body out; this covers a body freed without it.
  if (slot_) slot_->world->RemoveBody(*this, false);
}

void Rigidbody::OnEnable() { ImplOf(gameObject().engine().System<PhysicsWorld>()).AddBody(*this); }

void Rigidbody::OnDisable() {
  if (slot_) slot_->world->RemoveBody(*this);
}

void Rigidbody::SetMass(float m) {
  // Bullet treats a mass of zero as immovable, so zero and negative values are raised to 0.0001.
  mass_ = std::max(m, 1e-4f);
  if (slot_) slot_->world->RefreshBodyFlags(*slot_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (!slot_) return;
  // A body that starts to simulate starts where its transform is.
  slot_->hasMovePosition = slot_->hasMoveRotation = false;
  slot_->world->RefreshBodyFlags(*slot_);
}

void Rigidbody::SetUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  if (slot_) slot_->world->RefreshBodyFlags(*slot_);
}

void Rigidbody::SetDrag(float d) {
  drag_ = std::max(d, 0.0f);
  if (slot_) slot_->world->RefreshBodyFlags(*slot_);
}

void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = std::max(d, 0.0f);
  if (slot_) slot_->world->RefreshBodyFlags(*slot_);
}

void Rigidbody::SetConstraints(int c) {
  constraints_ = c & kFreezeAll;
  if (slot_) slot_->world->RefreshBodyFlags(*slot_);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Only the rotation bits change; a frozen position axis stays frozen.
  SetConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~kFreezeRotation));
}

Vec3 Rigidbody::velocity() const { return slot_ ? FromBt(slot_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!slot_) {
    velocity_ = v;
    return;
  }
  slot_->body->setLinearVelocity(ToBt(v));
  // Bullet does not move a sleeping body, so without this the new velocity would wait until
  // something else woke it.
  slot_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return slot_ ? FromBt(slot_->body->getAngularVelocity()) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!slot_) {
    angularVelocity_ = w;
    return;
  }
  slot_->body->setAngularVelocity(ToBt(w));
  slot_->body->activate(true);
}

Vec3 Rigidbody::position() const {
  // Inside the simulation, a transform set by code or a MovePosition target does not show here
  // until a step has taken it up.
  return slot_ ? FromBt(slot_->body->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
  return slot_ ? glm::normalize(FromBt(slot_->body->getWorldTransform().getRotation())) : transform().rotation();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  // Forces move only simulated bodies; a kinematic body goes where it is told.
  if (!slot_ || isKinematic_) return;
  btRigidBody& body = *slot_->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides force by mass, so multiplying by it first cancels out: an acceleration of 3
      // at mass 2 is applied as a force of 6, which yields 3 again.
      body.applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      // Bullet's force and impulse calls apply the linear factor themselves, but setting the
      // velocity does not; without it a locked axis would start to move.
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!slot_ || isKinematic_) return;
  btRigidBody& body = *slot_->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(ToBt(torque));
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::Acceleration: {
      auto dt = static_cast<btScalar>(gameObject().engine().time().fixedDelta);
      // Adds one fixed step's worth at once and ignores inertia: 10 with a step of 0.02 adds 0.2
      // radians per second.
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * dt * body.getAngularFactor());
      break;
    }
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!slot_ || isKinematic_) return;
  Vec3 at = this->position();
  float distance = glm::length(at - position);
  if (radius > 0.0f && distance > radius) return;
  // At distance 4 of radius 10 the falloff is 0.6, so a force of 100 arrives as 60. Strength is
  // measured from the true position; only the direction uses the lowered one.
  float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  Vec3 from = position - Vec3(0.0f, upwardsModifier, 0.0f);
  Vec3 dir = at - from;
  float len = glm::length(dir);
  // A body exactly at the lowered point has no direction away from it and is pushed straight up.
  dir = len > 1e-6f ? dir / len : kUp;
  AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(const Vec3& p) {
  if (!slot_) {
    transform().SetPosition(p);
    return;
  }
  // Nothing moves yet, and another call before the step replaces the target.
  slot_->hasMovePosition = true;
  slot_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quat& r) {
  if (!slot_) {
    transform().SetRotation(r);
    return;
  }
  slot_->hasMoveRotation = true;
  slot_->moveRotation = glm::normalize(r);
}

void Rigidbody::WakeUp() {
  if (slot_) slot_->body->activate(true);
}

// A body outside the simulation counts as awake.
bool Rigidbody::IsSleeping() const { return slot_ && !slot_->body->isActive(); }

// Writes go through the setters, so their clamps and refreshes apply here too. `constraints` and
// `freezeRotation` share bits, so writing one can change what the other reads.
void Rigidbody::Bind(TypeBinder<Rigidbody>& b) {
  b.Property(
      "mass", [](Rigidbody& r) { return r.mass(); }, [](Rigidbody& r, float v) { r.SetMass(v); });
  b.Property(
      "isKinematic", [](Rigidbody& r) { return r.isKinematic(); }, [](Rigidbody& r, bool v) { r.SetIsKinematic(v); });
  b.Property(
      "useGravity", [](Rigidbody& r) { return r.useGravity(); }, [](Rigidbody& r, bool v) { r.SetUseGravity(v); });
  b.Property(
      "drag", [](Rigidbody& r) { return r.drag(); }, [](Rigidbody& r, float v) { r.SetDrag(v); });
  b.Property(
      "angularDrag", [](Rigidbody& r) { return r.angularDrag(); }, [](Rigidbody& r, float v) { r.SetAngularDrag(v); });
  b.Property(
      "constraints", [](Rigidbody& r) { return r.constraints(); }, [](Rigidbody& r, int v) { r.SetConstraints(v); });
  b.Property(
      "freezeRotation", [](Rigidbody& r) { return r.freezeRotation(); },
      [](Rigidbody& r, bool v) { r.SetFreezeRotation(v); });
  b.Property(
      "velocity", [](Rigidbody& r) { return r.velocity(); }, [](Rigidbody& r, Vec3 v) { r.SetVelocity(v); });
  b.Property(
      "angularVelocity", [](Rigidbody& r) { return r.angularVelocity(); },
      [](Rigidbody& r, Vec3 v) { r.SetAngularVelocity(v); });
  b.ReadOnly("position", [](Rigidbody& r) { return r.position(); });
  b.ReadOnly("isSleeping", [](Rigidbody& r) { return r.IsSleeping(); });
  b.ReadOnly("inSimulation", [](Rigidbody& r) { return r.inSimulation(); });
  b.Op("AddForce", &Rigidbody::AddForce);
  b.Op("AddTorque", &Rigidbody::AddTorque);
  b.Op("AddExplosionForce", &Rigidbody::AddExplosionForce);
  b.Op("MovePosition", &Rigidbody::MovePosition);
  b.Op("WakeUp", &Rigidbody::WakeUp);
}

}  // namespace mech
