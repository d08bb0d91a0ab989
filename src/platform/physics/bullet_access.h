#pragma once
// For the few kit components that drive the simulation library directly (the car's raycast
// vehicle). Everything else goes through Rigidbody and the queries. Include from .cpp files only,
// next to the library's own headers.
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace mech {

class PhysicsWorld;
class Rigidbody;

btDiscreteDynamicsWorld& BulletWorld(PhysicsWorld& world);
// Null while the body is outside the simulation (disabled, inactive, not yet added). The body is
// kept across flag changes but made anew when the Rigidbody re-enters, so re-read it each step.
btRigidBody* BulletBody(const Rigidbody& body);

}  // namespace mech
