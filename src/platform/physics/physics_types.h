#pragma once
// Plain values shared by the physics components, the world and the queries. Nothing here knows
// the simulation library; it is all GLM and our own classes.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/binding.h"
#include "platform/core/fwd.h"
#include "platform/core/math.h"

namespace mech {

class Rigidbody;

// Layer masks are bit masks of the layers 0-31 (bit n = layer n).
inline constexpr int kAllLayers = ~0;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct LayerMask {
  static int GetMask(std::initializer_list<int> layers);
  // Optional names for layers, so that game code can say GetMask({"Enemy", "Ground"}).
  static void SetLayerName(int layer, const std::string& name);
  static int NameToLayer(const std::string& name);  // -1 when unknown
  static std::string LayerToName(int layer);        // "" when unnamed
  static int GetMask(std::initializer_list<const char*> names);
};

// How AddForce / AddTorque interpret their vector.
enum class ForceMode {
  Force,           // newtons, spread over the next step (mass matters)
  Acceleration,    // metres per second squared over the next step (mass ignored)
  Impulse,         // newton-seconds, applied at once (mass matters)
  VelocityChange,  // metres per second added at once (mass ignored)
};

// Per-axis locks of a body, combinable as bits.
enum RigidbodyConstraints : int {
  kConstraintsNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;  // along the ray (or the swept centre) from its origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
  Transform* transform() const;    // the collider's transform, or null
};

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};        // points from the other collider towards this one
  float separation = 0.0f;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A solid contact as seen by one side. The pointers are valid for the length of the callback;
// keep a Ref<> to hold on to any of them.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;    // its body, or null when it is static
  Transform* transform = nullptr;
  // This side's velocity minus the other side's, both taken before the step that made the
  // contact, so that the strength of an impact can be read from it.
  Vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;
  const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace mech

// Enum names live at global scope (see MECH_ENUM_NAMES).
MECH_ENUM_NAMES(mech::ForceMode, "Force", "Acceleration", "Impulse", "VelocityChange")
MECH_ENUM_NAMES(mech::QueryTriggers, "UseGlobal", "Ignore", "Collide")
