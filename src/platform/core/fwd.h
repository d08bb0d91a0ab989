#pragma once
// Forward declarations of the component runtime, for headers that only name these types.
namespace mech {
class Object;
class Engine;
class GameObject;
class Transform;
class Component;
class Behaviour;
class TypeInfo;
class Sequence;
// Physics types are declared here so that behaviours can receive contacts without the core
// depending on the physics module.
class Collider;
struct Collision;
template <class T>
class Ref;
}  // namespace mech
