/*
 * Unwraps the engine's physics objects to the Bullet objects behind them, without transferring
 * ownership.
 */
#include "platform/physics/bullet_access.h"

#include "platform/physics/world_impl.h"

namespace mech {

btDiscreteDynamicsWorld& BulletWorld(PhysicsWorld& world) { return *ImplOf(world).world; }

btRigidBody* BulletBody(const Rigidbody& body) { return PhysicsWorldImpl::BodyInWorld(body); }

}  // namespace mech
