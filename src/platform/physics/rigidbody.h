#pragma once
// A simulated body. Its colliders are the colliders on its object and on child objects that have
// no nearer Rigidbody of their own; a body without colliders still falls but touches nothing.
//
// Pose: a dynamic body writes its pose to its transform after each step, and a transform set by
// code in between teleports it. A kinematic body is not moved by the simulation: it follows its
// transform (a teleport) or MovePosition/MoveRotation (a move with velocity, which pushes dynamic
// bodies in its way). The centre of mass is the object's origin.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace mech {

struct BodySlot;

class Rigidbody final : public Behaviour {
  MECH_COMPONENT(Rigidbody, Behaviour)

 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float m);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Drag slows the body by roughly drag * velocity per second, as a simple air resistance.
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  int constraints() const { return constraints_; }  // RigidbodyConstraints bits
  void SetConstraints(int c);
  bool freezeRotation() const { return (constraints_ & kFreezeRotation) == kFreezeRotation; }
  void SetFreezeRotation(bool freeze);

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second, world space
  void SetAngularVelocity(const Vec3& w);
  Vec3 position() const;  // the body's pose in the simulation (the transform's outside it)
  Quat rotation() const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `position` that falls off linearly to nothing at `radius` (full strength
  // everywhere inside when radius is 0). The push is taken as if the explosion sat
  // `upwardsModifier` below its position, which throws things up as well as out. Measured to the
  // body's origin; a body beyond the radius is left alone.
  void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  // For kinematic bodies: reach this pose at the end of the next step, moving (not teleporting).
  // A dynamic body is simply placed there.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& r);
  void WakeUp();
  bool IsSleeping() const;

  bool inSimulation() const { return slot_ != nullptr; }

  static void Bind(TypeBinder<Rigidbody>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  BodySlot* slot_ = nullptr;
  uint64_t creationOrder_;
  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  int constraints_ = kConstraintsNone;
  // Kept while the body is outside the simulation and handed over when it enters.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
};

}  // namespace mech
