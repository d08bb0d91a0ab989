#pragma once
// Internal to the physics module: include only from its .cpp files. This is the one place where
// the simulation library's types meet ours.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace mech {

struct BodySlot;

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& r) { return btTransform(ToBt(r), ToBt(p)); }

// What a collision object's user index says its user pointer is.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// A shape and whatever memory it reads (triangle data), counted so that leaks show in Stats.
struct OwnedShape {
  std::unique_ptr<btCollisionShape> shape;
  std::vector<btScalar> vertexData;
  std::vector<int> indexData;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  explicit OwnedShape(size_t& liveCount);
  ~OwnedShape();
  OwnedShape(const OwnedShape&) = delete;
  OwnedShape& operator=(const OwnedShape&) = delete;

 private:
  size_t& live_;
};

struct PhysicsWorldImpl;

struct ColliderSlot {
  PhysicsWorldImpl* world = nullptr;
  Collider* collider = nullptr;  // valid while the slot exists: the slot goes before the collider
  uint32_t id = 0;               // creation order, truncated; the key of contact pairs
  std::unique_ptr<OwnedShape> shape;
  // Static colliders and triggers have an object of their own; solid colliders of a body are a
  // child of its compound shape instead.
  std::unique_ptr<btCollisionObject> object;
  BodySlot* body = nullptr;  // the body this collider belongs to (compound child or following trigger)
  int childIndex = -1;       // in body->compound when a solid part of a body
  uint64_t chain = 0;        // signature of the parent chain when the owner was found: re-parenting shows
  int layer = 0;
  btTransform lastPose;     // world pose pushed to `object`, or local pose in the compound
  Vec3 lastPosition{0.0f};  // the same world pose as read from the transform, cheap to compare
  Quat lastRotation{1, 0, 0, 0};
  // The transform's change stamp when its parent chain, and then its pose, were last looked at:
  // an unchanged stamp (and centre) lets the step skip the collider, the still city above all.
  uint64_t chainStamp = ~0ull;
  uint64_t poseStamp = ~0ull;
  Vec3 poseCenter{0.0f};
  bool trigger = false;
};

struct BodySlot {
  PhysicsWorldImpl* world = nullptr;
  Rigidbody* rb = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderSlot*> parts;     // compound children, in child-index order
  std::vector<ColliderSlot*> triggers;  // triggers that follow this body
  Vec3 writtenPosition{0.0f};           // what the last step wrote to the transform
  Quat writtenRotation{1, 0, 0, 0};
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  Vec3 movePosition{0.0f};
  Quat moveRotation{1, 0, 0, 0};
  Vec3 velocityBeforeStep{0.0f};
  uint32_t layerBits = 1;
  bool inWorld = false;
  bool leaving = false;  // being taken apart: skip rebuilding it part by part
};

// A pair of colliders in contact, remembered between steps to tell enter from stay.
struct TrackedPair {
  Ref<Collider> a, b;  // a has the lower id
  uint32_t idA = 0, idB = 0;
  bool trigger = false;
  bool announced = false;  // the enter was delivered, so an exit is owed
  uint64_t lastSeenStep = 0;
};

struct PhysicsWorldImpl {
  explicit PhysicsWorldImpl(PhysicsWorld& owner);
  ~PhysicsWorldImpl();

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  mutable size_t liveShapes = 0;  // before the slots, which count themselves out of it
  // Keyed by creation order, so that every pass over them runs in the same order on every run.
  std::map<uint64_t, std::unique_ptr<ColliderSlot>> colliders;
  std::map<uint64_t, std::unique_ptr<BodySlot>> bodies;
  std::unordered_map<uint64_t, TrackedPair> pairs;
  std::array<uint32_t, 32> collideMask;  // bit b of collideMask[a]: layers a and b collide
  uint64_t stepIndex = 0;

  bool LayersCollide(int a, int b) const { return (collideMask[a & 31] >> (b & 31)) & 1u; }
  bool AnyLayersCollide(uint32_t bitsA, uint32_t bitsB) const;

  // ---- structure (physics_world.cpp)
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);  // also delivers the exits it owes
  void ForgetCollider(Collider& c);  // from a destructor: no callbacks, no reads of the object
  // Out of the world and the collider table; the slot is the caller's to finish.
  std::unique_ptr<ColliderSlot> TakeSlot(Collider& c);
  void RebuildCollider(Collider& c);  // shape or trigger flag changed
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb, bool reattachColliders = true);  // false from a destructor
  BodySlot* FindOwner(const Collider& c) const;
  void RefreshBodyFlags(BodySlot& b);  // kinematic, gravity, mass, drag, constraints
  // Finds the body a collider belongs to and puts it there (or makes it static).
  void Attach(ColliderSlot& s);
  void Detach(ColliderSlot& s);
  void ReattachSubtree(Transform& root);  // colliders below may change owner
  void RebuildCompound(BodySlot& b);      // after parts changed: mass, inertia, broadphase
  void AddObjectToWorld(ColliderSlot& s);
  void RemoveObjectFromWorld(ColliderSlot& s);
  void AddBodyToWorld(BodySlot& b);
  void RemoveBodyFromWorld(BodySlot& b);
  std::unique_ptr<OwnedShape> BuildShape(const Collider& c, bool convexOnly) const;
  // The collider's world pose: its transform's, moved by the scaled centre offset.
  static void ColliderWorldPose(const Collider& c, Vec3& position, Quat& rotation);
  btTransform LocalPoseInBody(const Collider& c, const BodySlot& b) const;
  void WakeAround(const btCollisionObject& obj);
  void ReaddEverything();  // after the layer matrix changed

  // ---- stepping (physics_world.cpp)
  void SyncFromTransforms();
  void WriteBackToTransforms();

  // ---- contacts (contacts.cpp)
  void CollectAndDeliverContacts();
  void DeliverExitsOf(ColliderSlot& s);
  // Forgets these pairs and tells both sides of each announced trigger pair that it ended.
  void EndPairs(std::vector<uint64_t> keys);
  ColliderSlot* PartOf(const btCollisionObject* obj, int childIndex) const;

  // ---- helpers
  static uint64_t ChainSignature(const Transform& t);
  static ColliderSlot* AsCollider(const btCollisionObject* obj);
  static BodySlot* AsBody(const btCollisionObject* obj);
  static btRigidBody* BodyInWorld(const Rigidbody& rb);  // null while outside the simulation
  uint32_t LayerBitsOf(const btCollisionObject* obj) const;
  bool Moving(const btCollisionObject* obj) const;  // a body, or a trigger that follows one
  bool PassesQuery(const ColliderSlot& s, int layerMask, bool hitTriggers) const;
  bool HitTriggers(QueryTriggers q) const;
};

// The world of the engine a component lives in, created on first use.
PhysicsWorldImpl& ImplOf(PhysicsWorld& w);
PhysicsWorldImpl* FindImpl(const Component& c);  // null when the engine has no physics world yet

}  // namespace mech
