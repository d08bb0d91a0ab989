// The world's structure (which collider is where in the simulation) and its step.
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/world_impl.h"

namespace mech {
namespace {

// The world whose step is running, for the child-shape filter, which the simulation calls with
// nothing but the two shapes.
PhysicsWorldImpl* g_stepping = nullptr;

bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
  if (!g_stepping) return true;
  auto* sa = static_cast<const ColliderSlot*>(a->getUserPointer());
  auto* sb = static_cast<const ColliderSlot*>(b->getUserPointer());
  if (!sa || !sb) return true;
  return g_stepping->LayersCollide(sa->layer, sb->layer);
}

bool SamePose(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
  return std::fabs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

// Poses read back from transforms are usually bit-identical when nothing moved; the tolerances
// only absorb rounding (0.01 mm, 0.05 degrees), so that a slow mover is still followed closely.
bool Near(const Vec3& a, const Vec3& b) { return a == b || glm::dot(a - b, a - b) < 1e-10f; }
bool Near(const Quat& a, const Quat& b) { return a == b || std::fabs(glm::dot(a, b)) > 1.0f - 1e-7f; }

// Bullet's damping is the fraction of velocity lost per second; ours is a rate.
btScalar DampingFromDrag(float drag) { return static_cast<btScalar>(std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f)); }

class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorldImpl& impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!a || !b) return true;
    ColliderSlot* ca = PhysicsWorldImpl::AsCollider(a);
    ColliderSlot* cb = PhysicsWorldImpl::AsCollider(b);
    BodySlot* ba = ca ? ca->body : PhysicsWorldImpl::AsBody(a);
    BodySlot* bb = cb ? cb->body : PhysicsWorldImpl::AsBody(b);
    if (ba && ba == bb) return false;  // a body's own triggers never touch it
    if (!impl_.Moving(a) && !impl_.Moving(b)) return false;
    bool triggerA = ca && ca->trigger, triggerB = cb && cb->trigger;
    if (!triggerA && !triggerB) {
      // Solid contacts need a dynamic body on one side.
      bool dynamicA = !ca && ba && !ba->rb->isKinematic();
      bool dynamicB = !cb && bb && !bb->rb->isKinematic();
      if (!dynamicA && !dynamicB) return false;
    }
    return impl_.AnyLayersCollide(impl_.LayerBitsOf(a), impl_.LayerBitsOf(b));
  }

 private:
  const PhysicsWorldImpl& impl_;
};

}  // namespace

// ---------------------------------------------------------------- small pieces

OwnedShape::OwnedShape(size_t& liveCount) : live_(liveCount) { live_++; }
OwnedShape::~OwnedShape() {
  shape.reset();
  mesh.reset();
  live_--;
}

ColliderSlot* PhysicsWorldImpl::AsCollider(const btCollisionObject* obj) {
  return obj && obj->getUserIndex() == kColliderObject ? static_cast<ColliderSlot*>(obj->getUserPointer()) : nullptr;
}
BodySlot* PhysicsWorldImpl::AsBody(const btCollisionObject* obj) {
  return obj && obj->getUserIndex() == kBodyObject ? static_cast<BodySlot*>(obj->getUserPointer()) : nullptr;
}

uint64_t PhysicsWorldImpl::ChainSignature(const Transform& t) {
  uint64_t h = 1469598103934665603ull;
  for (const Transform* p = &t; p; p = p->parent()) h = (h ^ reinterpret_cast<uintptr_t>(p)) * 1099511628211ull;
  return h;
}

btRigidBody* PhysicsWorldImpl::BodyInWorld(const Rigidbody& rb) {
  return rb.slot_ && rb.slot_->inWorld ? rb.slot_->body.get() : nullptr;
}

uint32_t PhysicsWorldImpl::LayerBitsOf(const btCollisionObject* obj) const {
  if (ColliderSlot* s = AsCollider(obj)) return 1u << s->layer;
  if (BodySlot* b = AsBody(obj)) return b->layerBits;
  return ~0u;
}

bool PhysicsWorldImpl::Moving(const btCollisionObject* obj) const {
  if (ColliderSlot* s = AsCollider(obj)) return s->body != nullptr;
  return AsBody(obj) != nullptr;
}

bool PhysicsWorldImpl::AnyLayersCollide(uint32_t bitsA, uint32_t bitsB) const {
  for (int a = 0; a < 32; a++)
    if (((bitsA >> a) & 1u) && (collideMask[a] & bitsB)) return true;
  return false;
}

PhysicsWorldImpl& ImplOf(PhysicsWorld& w) { return *w.impl_; }

PhysicsWorldImpl* FindImpl(const Component& c) {
  PhysicsWorld* w = c.gameObject().engine().FindSystem<PhysicsWorld>();
  return w ? &ImplOf(*w) : nullptr;
}

// ---------------------------------------------------------------- world

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o) : owner(o) {
  // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, about 4 MB written
  // through at start; a busy level (a hundred soldiers, street life) keeps some 200 of each alive.
  // Past the pools Bullet allocates each one on its own, so a crowd larger still only costs a little.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  auto dbvt = std::make_unique<btDbvtBroadphase>();
  // A moving body's bounds in the broadphase reach half its size ahead of it, so that a walker or
  // a car refiles itself (and looks for new neighbours among the city's thousands of colliders)
  // every few steps rather than every step. The pairs found are only candidates: contacts and
  // triggers are decided by the narrow phase as before.
  dbvt->m_prediction = 1.0f;
  broadphase = std::move(dbvt);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(btVector3(0, -9.81f, 0));
  // Static colliders refresh their bounds themselves when they move; the rest is left to the
  // simulation, which skips sleeping bodies.
  world->setForceUpdateAllAabbs(false);
  filter = std::make_unique<PairFilter>(*this);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  collideMask.fill(~0u);
  gCompoundChildShapePairCallback = &ChildShapesCollide;
  gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // Components go before systems, so normally nothing is left; whatever is, leaves quietly.
  for (auto& [k, s] : colliders) {
    if (s->object) world->removeCollisionObject(s->object.get());
  }
  for (auto& [k, b] : bodies) {
    if (b->inWorld) world->removeRigidBody(b->body.get());
  }
  if (g_stepping == this) g_stepping = nullptr;
  world.reset();
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<PhysicsWorldImpl>(*this)) {
  hookId_ = engine_.AddHook(Phase::PhysicsStep, 0, [this] { Simulate(static_cast<float>(engine_.time().fixedDelta)); });
}

PhysicsWorld::~PhysicsWorld() { engine_.RemoveHook(hookId_); }

void PhysicsWorld::OnSceneLoaded(int) {}

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->world->getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->world->setGravity(ToBt(g));
  // The world only tells awake bodies; sleeping ones must hear of it too.
  for (auto& [k, b] : impl_->bodies)
    if (b->rb->useGravity() && !b->rb->isKinematic()) {
      b->body->setGravity(ToBt(g));
      b->body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto& m = impl_->collideMask;
  uint32_t before = m[a];
  if (ignore) {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
  // Pairs already found were let through by the old matrix; find them again under the new one.
  if (m[a] != before) impl_->ReaddEverything();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !impl_->LayersCollide(a, b); }

size_t PhysicsWorld::stepCount() const { return impl_->stepIndex; }

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats s;
  s.collisionObjects = static_cast<size_t>(impl_->world->getNumCollisionObjects());
  s.rigidBodies = impl_->bodies.size();
  s.shapes = impl_->liveShapes + impl_->bodies.size();
  s.colliders = impl_->colliders.size();
  s.trackedPairs = impl_->pairs.size();
  s.manifolds = static_cast<size_t>(impl_->dispatcher->getNumManifolds());
  return s;
}

void PhysicsWorld::Simulate(float dt) {
  if (!(dt > 0.0f)) return;
  PhysicsWorldImpl& w = *impl_;
  w.SyncFromTransforms();
  g_stepping = &w;
  w.world->stepSimulation(dt, 0);
  g_stepping = nullptr;
  w.stepIndex++;
  w.WriteBackToTransforms();
  w.CollectAndDeliverContacts();
}

// ---------------------------------------------------------------- shapes and poses

std::unique_ptr<OwnedShape> PhysicsWorldImpl::BuildShape(const Collider& c, bool convexOnly) const {
  auto out = std::make_unique<OwnedShape>(liveShapes);
  ShapeDesc d = c.Describe();
  Vec3 s = glm::abs(c.transform().lossyScale());
  constexpr float kMin = 1e-3f;
  switch (d.kind) {
    case ShapeDesc::Kind::Box: {
      Vec3 half = glm::max(d.size * s * 0.5f, Vec3(kMin));
      out->shape = std::make_unique<btBoxShape>(ToBt(half));
      break;
    }
    case ShapeDesc::Kind::Sphere:
      out->shape = std::make_unique<btSphereShape>(std::max(d.radius * std::max({s.x, s.y, s.z}), kMin));
      break;
    case ShapeDesc::Kind::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
      float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      float r = std::max(d.radius * radial, kMin);
      float h = std::max(d.height * s[axis], 2.0f * r);
      float cylinder = h - 2.0f * r;
      if (axis == 0)
        out->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2)
        out->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else
        out->shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ShapeDesc::Kind::Mesh: {
      const auto& verts = *d.vertices;
      const auto& idx = *d.indices;
      size_t triangles = idx.size() / 3;
      if (verts.empty() || triangles == 0) {
        out->shape = std::make_unique<btEmptyShape>();
        break;
      }
      if (convexOnly) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : verts) hull->addPoint(ToBt(v * s), false);
        hull->recalcLocalAabb();
        out->shape = std::move(hull);
        break;
      }
      out->vertexData.reserve(verts.size() * 3);
      for (const Vec3& v : verts) {
        out->vertexData.push_back(v.x * s.x);
        out->vertexData.push_back(v.y * s.y);
        out->vertexData.push_back(v.z * s.z);
      }
      out->indexData.reserve(triangles * 3);
      for (size_t i = 0; i < triangles * 3; i++)
        out->indexData.push_back(static_cast<int>(std::min<uint32_t>(idx[i], static_cast<uint32_t>(verts.size() - 1))));
      out->mesh = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(triangles), out->indexData.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(verts.size()), out->vertexData.data(), static_cast<int>(3 * sizeof(btScalar)));
      out->shape = std::make_unique<btBvhTriangleMeshShape>(out->mesh.get(), true);
      break;
    }
  }
  return out;
}

void PhysicsWorldImpl::ColliderWorldPose(const Collider& c, Vec3& position, Quat& rotation) {
  const Transform& t = c.transform();
  position = t.position();
  rotation = t.rotation();
  Vec3 center = c.center();
  if (center != Vec3(0.0f)) position += rotation * (center * t.lossyScale());
}

btTransform PhysicsWorldImpl::LocalPoseInBody(const Collider& c, const BodySlot& b) const {
  const Transform& bt = b.rb->transform();
  const Transform& t = c.transform();
  if (&t == &bt) return btTransform(btQuaternion::getIdentity(), ToBt(c.center() * t.lossyScale()));
  Quat inv = glm::inverse(bt.rotation());
  Vec3 p = Vec3(t.localToWorldMatrix() * Vec4(c.center(), 1.0f));
  return ToBt(inv * (p - bt.position()), glm::normalize(inv * t.rotation()));
}

void PhysicsWorldImpl::WakeAround(const btCollisionObject& obj) {
  struct Waker final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (PhysicsWorldImpl::AsBody(o) && !o->isStaticOrKinematicObject()) o->activate(true);
      return true;
    }
  } waker;
  btVector3 mn, mx;
  obj.getCollisionShape()->getAabb(obj.getWorldTransform(), mn, mx);
  btVector3 pad(0.1f, 0.1f, 0.1f);
  broadphase->aabbTest(mn - pad, mx + pad, waker);
}

// ---------------------------------------------------------------- adding and removing

void PhysicsWorldImpl::AddObjectToWorld(ColliderSlot& s) {
  btCollisionObject* obj = s.object.get();
  world->addCollisionObject(obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // A static collider never needs to be woken; leaving it asleep keeps it out of the per-step
  // bounds update.
  if (!s.body) obj->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorldImpl::RemoveObjectFromWorld(ColliderSlot& s) { world->removeCollisionObject(s.object.get()); }

void PhysicsWorldImpl::AddBodyToWorld(BodySlot& b) {
  if (b.inWorld) return;
  world->addRigidBody(b.body.get());
  if (!b.rb->useGravity() && !b.rb->isKinematic()) b.body->setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
}

void PhysicsWorldImpl::RemoveBodyFromWorld(BodySlot& b) {
  if (!b.inWorld) return;
  world->removeRigidBody(b.body.get());
  b.inWorld = false;
}

BodySlot* PhysicsWorldImpl::FindOwner(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
    if (rb && rb->slot_) return rb->slot_;
  }
  return nullptr;
}

void PhysicsWorldImpl::AddCollider(Collider& c) {
  if (c.slot_) return;
  auto owned = std::make_unique<ColliderSlot>();
  ColliderSlot& s = *owned;
  s.world = this;
  s.collider = &c;
  s.id = static_cast<uint32_t>(c.creationOrder());
  c.slot_ = &s;
  colliders[c.creationOrder()] = std::move(owned);
  Attach(s);
}

void PhysicsWorldImpl::Attach(ColliderSlot& s) {
  Collider& c = *s.collider;
  s.trigger = c.isTrigger();
  s.layer = c.gameObject().layer();
  s.chain = ChainSignature(c.transform());
  s.chainStamp = c.transform().changeStamp();
  s.poseStamp = ~0ull;  // placed anew below: the next step compares the pose once
  BodySlot* b = FindOwner(c);
  s.body = b;
  if (b && !s.trigger) {
    s.shape = BuildShape(c, true);
    s.shape->shape->setUserPointer(&s);
    s.lastPose = LocalPoseInBody(c, *b);
    s.childIndex = static_cast<int>(b->parts.size());
    b->parts.push_back(&s);
    b->compound->addChildShape(s.lastPose, s.shape->shape.get());
    RebuildCompound(*b);
    return;
  }
  // A trigger that rides on a body must be convex: two triangle meshes cannot be tested.
  s.shape = BuildShape(c, b != nullptr);
  s.shape->shape->setUserPointer(&s);
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(s.shape->shape.get());
  obj->setUserPointer(&s);
  obj->setUserIndex(kColliderObject);
  int flags = b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  ColliderWorldPose(c, s.lastPosition, s.lastRotation);
  s.lastPose = ToBt(s.lastPosition, s.lastRotation);
  obj->setWorldTransform(s.lastPose);
  obj->setInterpolationWorldTransform(s.lastPose);
  if (b) {
    obj->forceActivationState(DISABLE_DEACTIVATION);
    b->triggers.push_back(&s);
  }
  s.object = std::move(obj);
  AddObjectToWorld(s);
  if (!b) WakeAround(*s.object);
}

void PhysicsWorldImpl::Detach(ColliderSlot& s) {
  if (s.object) {
    if (s.body) {
      auto& list = s.body->triggers;
      list.erase(std::remove(list.begin(), list.end(), &s), list.end());
    } else {
      WakeAround(*s.object);  // whatever rested on it must notice that it is gone
    }
    RemoveObjectFromWorld(s);
    s.object.reset();
  } else if (s.body && s.childIndex >= 0) {
    BodySlot& b = *s.body;
    if (b.inWorld) WakeAround(*b.body);  // bodies resting on this part
    int i = s.childIndex;
    // The compound moves its last child into the freed place; mirror that.
    b.compound->removeChildShapeByIndex(i);
    b.parts[static_cast<size_t>(i)] = b.parts.back();
    b.parts[static_cast<size_t>(i)]->childIndex = i;
    b.parts.pop_back();
    if (!b.leaving) RebuildCompound(b);
  }
  s.shape.reset();
  s.body = nullptr;
  s.childIndex = -1;
}

std::unique_ptr<ColliderSlot> PhysicsWorldImpl::TakeSlot(Collider& c) {
  auto it = colliders.find(c.creationOrder());
  if (it == colliders.end()) return nullptr;
  std::unique_ptr<ColliderSlot> owned = std::move(it->second);
  colliders.erase(it);
  Detach(*owned);
  c.slot_ = nullptr;
  return owned;
}

void PhysicsWorldImpl::RemoveCollider(Collider& c) {
  if (std::unique_ptr<ColliderSlot> owned = TakeSlot(c)) DeliverExitsOf(*owned);
}

void PhysicsWorldImpl::ForgetCollider(Collider& c) {
  std::unique_ptr<ColliderSlot> owned = TakeSlot(c);
  if (!owned) return;
  for (auto p = pairs.begin(); p != pairs.end();) {
    if (p->second.idA == owned->id || p->second.idB == owned->id)
      p = pairs.erase(p);
    else
      ++p;
  }
}

void PhysicsWorldImpl::RebuildCollider(Collider& c) {
  ColliderSlot* s = c.slot_;
  if (!s) return;
  bool triggerChanged = s->trigger != c.isTrigger();
  Detach(*s);
  // A collider that stops or starts being a trigger ends its overlaps as a trigger.
  if (triggerChanged) DeliverExitsOf(*s);
  if (c.slot_ == s) Attach(*s);
}

void PhysicsWorldImpl::AddBody(Rigidbody& rb) {
  if (rb.slot_) return;
  auto owned = std::make_unique<BodySlot>();
  BodySlot& b = *owned;
  b.world = this;
  b.rb = &rb;
  b.compound = std::make_unique<btCompoundShape>(true, 0);
  Vec3 p = rb.transform().position();
  Quat r = rb.transform().rotation();
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass(), 1e-4f), nullptr, b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyObject);
  b.body->setWorldTransform(ToBt(p, r));
  b.body->setInterpolationWorldTransform(ToBt(p, r));
  b.body->setLinearVelocity(ToBt(rb.velocity_));
  b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  b.writtenPosition = p;
  b.writtenRotation = r;
  b.layerBits = 1u << rb.gameObject().layer();
  rb.slot_ = &b;
  bodies[rb.creationOrder_] = std::move(owned);
  RefreshBodyFlags(b);
  ReattachSubtree(rb.transform());
}

void PhysicsWorldImpl::RemoveBody(Rigidbody& rb, bool reattachColliders) {
  auto it = bodies.find(rb.creationOrder_);
  if (it == bodies.end()) return;
  std::unique_ptr<BodySlot> owned = std::move(it->second);
  bodies.erase(it);
  BodySlot& b = *owned;
  rb.velocity_ = FromBt(b.body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
  rb.slot_ = nullptr;
  b.leaving = true;
  std::vector<ColliderSlot*> members = b.parts;
  members.insert(members.end(), b.triggers.begin(), b.triggers.end());
  for (ColliderSlot* s : members) Detach(*s);
  if (b.inWorld) WakeAround(*b.body);
  RemoveBodyFromWorld(b);
  // The colliders stay in the simulation, now static or part of a body further up. Those on
  // objects that are going inactive are about to be removed anyway.
  if (!reattachColliders) return;
  for (ColliderSlot* s : members)
    if (s->collider->gameObject().activeInHierarchy()) Attach(*s);
}

void PhysicsWorldImpl::ReattachSubtree(Transform& root) {
  for (Collider* c : root.gameObject().GetComponentsInChildren<Collider>(true)) {
    ColliderSlot* s = c->slot_;
    if (!s) continue;
    if (FindOwner(*c) == s->body && (s->object || s->childIndex >= 0)) continue;
    Detach(*s);
    Attach(*s);
  }
}

void PhysicsWorldImpl::RebuildCompound(BodySlot& b) {
  b.compound->recalculateLocalAabb();
  uint32_t bits = 0;
  for (ColliderSlot* s : b.parts) bits |= 1u << s->layer;
  b.layerBits = bits ? bits : 1u << b.rb->gameObject().layer();
  // Re-entering the world drops the pairs and contact caches built for the old shape.
  RefreshBodyFlags(b);
}

void PhysicsWorldImpl::RefreshBodyFlags(BodySlot& b) {
  btRigidBody& body = *b.body;
  Rigidbody& rb = *b.rb;
  RemoveBodyFromWorld(b);
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.isKinematic()) {
    body.setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btScalar mass = std::max(rb.mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!b.parts.empty())
      b.compound->calculateLocalInertia(mass, inertia);
    else
      inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);  // a body without colliders still turns
    body.setMassProps(mass, inertia);
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  body.setCollisionFlags(flags);  // after setMassProps, which marks a massless body static
  body.setDamping(DampingFromDrag(rb.drag()), DampingFromDrag(rb.angularDrag()));
  int c = rb.constraints();
  body.setLinearFactor(
      btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1, (c & kFreezePositionZ) ? 0 : 1));
  body.setAngularFactor(
      btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1, (c & kFreezeRotationZ) ? 0 : 1));
  if (rb.useGravity()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world->getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  body.updateInertiaTensor();
  AddBodyToWorld(b);
}

void PhysicsWorldImpl::ReaddEverything() {
  for (auto& [k, s] : colliders)
    if (s->object) {
      RemoveObjectFromWorld(*s);
      AddObjectToWorld(*s);
    }
  for (auto& [k, b] : bodies) {
    RemoveBodyFromWorld(*b);
    AddBodyToWorld(*b);
    b->body->activate(true);
  }
}

// ---------------------------------------------------------------- per step

void PhysicsWorldImpl::SyncFromTransforms() {
  // Structure first: re-parented colliders may belong elsewhere now, and layers may have changed.
  std::vector<ColliderSlot*> moved, relayered;
  for (auto& [k, sp] : colliders) {
    ColliderSlot& s = *sp;
    Transform& t = s.collider->transform();
    bool placed = s.object || s.childIndex >= 0;
    if (!placed) continue;
    bool chainMayHaveMoved = t.changeStamp() != s.chainStamp;
    s.chainStamp = t.changeStamp();
    if (chainMayHaveMoved && ChainSignature(t) != s.chain)
      moved.push_back(&s);
    else if (s.collider->gameObject().layer() != s.layer)
      relayered.push_back(&s);
  }
  for (ColliderSlot* s : moved) {
    Detach(*s);
    Attach(*s);
  }
  for (ColliderSlot* s : relayered) {
    s->layer = s->collider->gameObject().layer();
    if (s->object) {
      RemoveObjectFromWorld(*s);
      AddObjectToWorld(*s);
    } else if (s->body) {
      RebuildCompound(*s->body);
    }
  }

  // Poses of everything the simulation does not move itself.
  for (auto& [k, sp] : colliders) {
    ColliderSlot& s = *sp;
    if (!s.object) continue;
    const Transform& t = s.collider->transform();
    if (t.changeStamp() == s.poseStamp && s.collider->center() == s.poseCenter) continue;
    s.poseStamp = t.changeStamp();
    s.poseCenter = s.collider->center();
    Vec3 position;
    Quat rotation;
    ColliderWorldPose(*s.collider, position, rotation);
    if (Near(position, s.lastPosition) && Near(rotation, s.lastRotation)) continue;
    s.lastPosition = position;
    s.lastRotation = rotation;
    btTransform pose = ToBt(position, rotation);
    s.lastPose = pose;
    // What rested on a static collider where it was, and what it lands on, must both notice.
    if (!s.body) WakeAround(*s.object);
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    if (!s.body) {
      world->updateSingleAabb(s.object.get());
      WakeAround(*s.object);
    }
  }

  for (auto& [k, bp] : bodies) {
    BodySlot& b = *bp;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    Transform& t = rb.transform();
    Vec3 p = t.position();
    Quat r = t.rotation();
    bool teleported = !Near(p, b.writtenPosition) || !Near(r, b.writtenRotation);
    if (teleported) {
      // Set by code since the last step: jump there, no velocity from the jump.
      btTransform pose = ToBt(p, r);
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      body.activate(true);
      b.writtenPosition = p;
      b.writtenRotation = r;
    }
    if (b.hasMovePosition || b.hasMoveRotation) {
      btTransform target = body.getWorldTransform();
      if (b.hasMovePosition) target.setOrigin(ToBt(b.movePosition));
      if (b.hasMoveRotation) target.setRotation(ToBt(b.moveRotation));
      body.setWorldTransform(target);
      // A kinematic body keeps its old interpolation pose, so the step reads the move as velocity
      // and pushes what it meets; a dynamic one is simply placed.
      if (!rb.isKinematic()) {
        body.setInterpolationWorldTransform(target);
        body.activate(true);
        b.hasMovePosition = b.hasMoveRotation = false;
      }
    }
    bool partsMoved = false;
    for (ColliderSlot* s : b.parts) {
      if (&s->collider->gameObject() == &rb.gameObject()) continue;
      const Transform& pt = s->collider->transform();
      if (pt.changeStamp() == s->poseStamp && s->collider->center() == s->poseCenter) continue;
      s->poseStamp = pt.changeStamp();
      s->poseCenter = s->collider->center();
      btTransform local = LocalPoseInBody(*s->collider, b);
      if (SamePose(local, s->lastPose)) continue;
      s->lastPose = local;
      b.compound->updateChildTransform(s->childIndex, local, false);
      partsMoved = true;
    }
    if (partsMoved) {
      b.compound->recalculateLocalAabb();
      body.activate(true);
    }
    b.velocityBeforeStep = FromBt(body.getLinearVelocity());
  }
}

void PhysicsWorldImpl::WriteBackToTransforms() {
  for (auto& [k, bp] : bodies) {
    BodySlot& b = *bp;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (rb.isKinematic()) {
      if (!b.hasMovePosition && !b.hasMoveRotation) continue;
      b.hasMovePosition = b.hasMoveRotation = false;
    } else if (!body.isActive()) {
      continue;
    }
    const btTransform& pose = body.getWorldTransform();
    Vec3 p = FromBt(pose.getOrigin());
    Quat r = glm::normalize(FromBt(pose.getRotation()));
    rb.transform().SetPositionAndRotation(p, r);
    // Remember what the transform now reads, so that only a change by code counts as a teleport.
    b.writtenPosition = rb.transform().position();
    b.writtenRotation = rb.transform().rotation();
  }
}

}  // namespace mech
