// Overlap, ray and sweep queries against the current world.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/world_impl.h"

namespace mech {
namespace {

// Rays of unbounded length are cut here; the city is far smaller.
constexpr float kLongestRay = 100000.0f;

// Which collider of `obj` a query result is about: compound results carry the child's index.
ColliderSlot* QueriedPart(const PhysicsWorldImpl& w, const btCollisionObject* obj,
                          const btCollisionWorld::LocalShapeInfo* info) {
  // A part number of -1 means the triangle index is really a compound child's index. A standalone
  // mesh reports a real part number and triangle here, which must not be read as a child, so
  // PartOf is then told there is none.
  int child = info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
  return w.PartOf(obj, child);
}

// A first cut on whole objects; a body's parts are each checked again on their own layer.
bool ObjectMayPass(const PhysicsWorldImpl& w, const btCollisionObject* obj, int layerMask, bool hitTriggers) {
  if (!obj) return false;
  if (ColliderSlot* s = PhysicsWorldImpl::AsCollider(obj)) return w.PassesQuery(*s, layerMask, hitTriggers);
  return PhysicsWorldImpl::AsBody(obj) != nullptr;
}

RaycastHit MakeHit(ColliderSlot& s, const Vec3& point, const Vec3& normal, float distance) {
  RaycastHit h;
  h.point = point;
  h.normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : normal;
  h.distance = distance;
  h.collider = s.collider;
  // Set for parts of a body and for triggers that follow one; a static collider leaves it null.
  h.rigidbody = s.body ? s.body->rb : nullptr;
  return h;
}

// Serves both ray queries: it narrows to the single nearest hit, or, with `all` set, keeps the
// nearest hit of each collider. Hits are resolved and filtered one by one because needsCollision
// lets whole bodies through.
struct RayCallback final : btCollisionWorld::RayResultCallback {
  RayCallback(const PhysicsWorldImpl& w, int mask, bool triggers, bool all)
      : w(w), mask(mask), triggers(triggers), all(all) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayPass(w, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderSlot* s = QueriedPart(w, r.m_collisionObject, r.m_localShapeInfo);
    // The fraction is left as it was, so a filtered collider does not shorten the ray and
    // something behind it can still be hit.
    if (!s || !w.PassesQuery(*s, mask, triggers)) return m_closestHitFraction;
    Vec3 n = FromBt(normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
    if (all) {
      // One collider can report several hits, such as the triangles of a mesh. A hit at 0.6
      // followed by one at 0.4 is replaced; 0.4 followed by 0.6 is kept.
      auto [it, fresh] = nearest.try_emplace(s, std::make_pair(r.m_hitFraction, n));
      if (!fresh && r.m_hitFraction < it->second.first) it->second = {r.m_hitFraction, n};
      return m_closestHitFraction;  // stays 1: keep looking
    }
    // Bullet drops hits beyond this fraction, so shrinking it on each accepted hit leaves the
    // nearest collider in `best` when the test ends.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = s;
    bestNormal = n;
    return r.m_hitFraction;
  }
  const PhysicsWorldImpl& w;
  int mask;
  bool triggers, all;
  ColliderSlot* best = nullptr;
  Vec3 bestNormal{0.0f};
  std::unordered_map<ColliderSlot*, std::pair<btScalar, Vec3>> nearest;
};

// Works like RayCallback in nearest-hit mode, but also keeps the contact point, because a swept
// sphere touches things away from the line its centre follows.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const PhysicsWorldImpl& w, int mask, bool triggers) : w(w), mask(mask), triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayPass(w, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    ColliderSlot* s = QueriedPart(w, r.m_hitCollisionObject, r.m_localShapeInfo);
    if (!s || !w.PassesQuery(*s, mask, triggers)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    best = s;
    point = FromBt(r.m_hitPointLocal);  // already in world space for sweeps
    normal = FromBt(normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
    return r.m_hitFraction;
  }
  const PhysicsWorldImpl& w;
  int mask;
  bool triggers;
  ColliderSlot* best = nullptr;
  Vec3 point{0.0f}, normal{0.0f};
};

// Gathers colliders from pair tests between the probe sphere and one object at a time. One
// instance is reused for several objects, so its set and list build up across the calls.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const PhysicsWorldImpl& w, const btCollisionObject& probe, int mask, bool triggers)
      : w(w), probe(probe), mask(mask), triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayPass(w, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are near but still apart; a gap of up to 0.001 counts as
    // touching.
    if (cp.getDistance() > 1e-3f) return 0;
    bool probeFirst = w0->getCollisionObject() == &probe;
    const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
    // The leaf shape names its collider, for a part of a body too; triangles of a mesh do not,
    // but a mesh is always an object of its own.
    auto* s = static_cast<ColliderSlot*>(other->getCollisionShape()->getUserPointer());
    if (!s) s = w.PartOf(other->getCollisionObject(), probeFirst ? index1 : index0);
    // The pair test covers a whole body, so parts turned down earlier on layer or trigger can come
    // up again and are filtered here. The set keeps a collider with several contact points from
    // being listed twice.
    if (s && w.PassesQuery(*s, mask, triggers) && seen.insert(s).second) found.push_back(s);
    return 0;
  }
  const PhysicsWorldImpl& w;
  const btCollisionObject& probe;
  int mask;
  bool triggers;
  std::unordered_set<ColliderSlot*> seen;
  std::vector<ColliderSlot*> found;
};

}  // namespace

bool PhysicsWorldImpl::HitTriggers(QueryTriggers q) const {
  return q == QueryTriggers::Collide || (q == QueryTriggers::UseGlobal && owner.queriesHitTriggers);
}

bool PhysicsWorldImpl::PassesQuery(const ColliderSlot& s, int layerMask, bool hitTriggers) const {
  // The object's layer as it is now: a layer set by code counts for queries at once, while the
  // simulation's own filtering picks it up at the next step.
  int layer = s.collider->gameObject().layer();
  // With a mask of 5 (bits 0 and 2), layer 2 gives 5 >> 2 = 1 and passes; layer 1 gives 2, whose
  // low bit is 0, and fails. The layer must be 0-31, as a shift by 32 or more is undefined.
  if (!((static_cast<uint32_t>(layerMask) >> layer) & 1u)) return false;
  if (s.trigger && !hitTriggers) return false;
  return s.collider->inSimulation();
}

namespace {

// Distance test of a sphere against one primitive, done directly: far cheaper than a general
// contact test. Returns false when the shape is not a primitive (meshes, hulls).
bool PrimitiveOverlaps(const btCollisionShape& shape, const btTransform& pose, const btVector3& center, btScalar radius,
                       bool& overlaps) {
  // In the shape's own space the primitive is centred on the origin and lined up with the axes.
  // The pose only rotates and moves, so distances measured there equal world distances.
  btVector3 local = pose.invXform(center);
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
      overlaps = local.length2() <= reach * reach;
      return true;
    }
    case BOX_SHAPE_PROXYTYPE: {
      // The margin is part of the box's real surface; without it the box would be tested too
      // small.
      btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      // Clamping gives the box point nearest the centre. For half extents of 1 and a centre at (3,
      // 0.5, 0) that is (1, 0.5, 0), a squared distance of 4, so a radius of 2 just touches. A
      // centre inside the box is its own nearest point.
      btVector3 nearest(btClamped(local.x(), -half.x(), half.x()), btClamped(local.y(), -half.y(), half.y()),
                        btClamped(local.z(), -half.z(), half.z()));
      overlaps = (local - nearest).length2() <= radius * radius;
      return true;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      int axis = capsule.getUpAxis();
      btVector3 onAxis(0, 0, 0);
      // The half height covers the straight middle without the round caps. With half height 1,
      // both radii 0.5 and the centre 2 up the axis, the nearest axis point is at 1; distance and
      // reach are both 1, so they touch.
      onAxis[axis] = btClamped(local[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
      btScalar reach = radius + capsule.getRadius();
      overlaps = (local - onAxis).length2() <= reach * reach;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                   QueryTriggers triggers) const {
  const PhysicsWorldImpl& w = *impl_;
  bool hitTriggers = w.HitTriggers(triggers);
  // A zero or negative radius becomes a tiny sphere, which turns the query into a point test.
  btScalar r = std::max(radius, 1e-4f);
  btVector3 c = ToBt(center);
  struct Candidates final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
      return true;
    }
    std::vector<btCollisionObject*> objects;
  } candidates;
  btVector3 extent(r, r, r);
  // This compares bounding boxes only, so a candidate may still be clear of the sphere; the tests
  // below decide.
  w.broadphase->aabbTest(c - extent, c + extent, candidates);

  std::vector<ColliderSlot*> found;
  std::vector<btCollisionObject*> general;  // candidates with a shape that needs the full test
  auto test = [&](ColliderSlot& s, const btTransform& pose, btCollisionObject* obj) {
    if (!w.PassesQuery(s, layerMask, hitTriggers)) return;
    bool overlaps = false;
    if (!PrimitiveOverlaps(*s.shape->shape, pose, c, r, overlaps)) {
      // The parts of one body are tested in a row, so comparing with the last entry is enough to
      // queue the object once.
      if (general.empty() || general.back() != obj) general.push_back(obj);
      return;
    }
    if (overlaps) found.push_back(&s);
  };
  for (btCollisionObject* obj : candidates.objects) {
    if (ColliderSlot* s = PhysicsWorldImpl::AsCollider(obj)) {
      test(*s, obj->getWorldTransform(), obj);
    } else if (BodySlot* b = PhysicsWorldImpl::AsBody(obj)) {
      // A part's pose is held relative to its body. childIndex must match the compound's current
      // order, or the part would be tested at another part's place.
      for (ColliderSlot* part : b->parts)
        test(*part, obj->getWorldTransform() * b->compound->getChildTransform(part->childIndex), obj);
    }
  }
  if (!general.empty()) {
    btSphereShape sphere(r);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
    OverlapCallback cb(w, probe, layerMask, hitTriggers);
    for (btCollisionObject* obj : general) w.world->contactPairTest(&probe, obj, cb);
    // A body may hold primitives and a hull: keep each collider once.
    for (ColliderSlot* s : cb.found)
      if (std::find(found.begin(), found.end(), s) == found.end()) found.push_back(s);
  }

  struct Keyed {
    float distance2;
    uint64_t order;
    Collider* collider;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(found.size());
  for (ColliderSlot* s : found) {
    Vec3 d = s->collider->worldCenter() - center;
    keyed.push_back({glm::dot(d, d), s->collider->creationOrder(), s->collider});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.distance2 != b.distance2 ? a.distance2 < b.distance2 : a.order < b.order;
  });
  std::vector<Collider*> out;
  out.reserve(keyed.size());
  for (const Keyed& k : keyed) out.push_back(k.collider);
  return out;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit* hit,
                           QueryTriggers triggers) const {
  float len = glm::length(direction);
  // A direction too short to normalise, or a distance that is zero, negative or NaN, is a miss and
  // leaves `hit` untouched. Writing the test as a negated comparison is what catches NaN.
  if (len < 1e-6f || !(maxDistance > 0.0f)) return false;
  Vec3 dir = direction / len;
  // An infinite maxDistance would give an end point that is not finite; the cut prevents that.
  float reach = std::min(maxDistance, kLongestRay);
  Vec3 to = origin + dir * reach;
  RayCallback cb(*impl_, layerMask, impl_->HitTriggers(triggers), false);
  impl_->world->rayTest(ToBt(origin), ToBt(to), cb);
  if (!cb.best) return false;
  // The fraction is a share of the cut length, not of maxDistance: a reach of 40 and a fraction of
  // 0.25 put the hit 10 units along.
  float fraction = static_cast<float>(cb.m_closestHitFraction);
  if (hit) *hit = MakeHit(*cb.best, origin + dir * (reach * fraction), cb.bestNormal, reach * fraction);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 int layerMask, QueryTriggers triggers) const {
  std::vector<RaycastHit> out;
  float len = glm::length(direction);
  if (len < 1e-6f || !(maxDistance > 0.0f)) return out;
  Vec3 dir = direction / len;
  float reach = std::min(maxDistance, kLongestRay);
  RayCallback cb(*impl_, layerMask, impl_->HitTriggers(triggers), true);
  impl_->world->rayTest(ToBt(origin), ToBt(origin + dir * reach), cb);
  // The map yields its entries in no useful order, so the sort below is what makes the result
  // nearest first and the same for equal distances.
  for (auto& [s, fn] : cb.nearest) {
    float d = reach * static_cast<float>(fn.first);
    out.push_back(MakeHit(*s, origin + dir * d, fn.second, d));
  }
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance
                                    : a.collider->creationOrder() < b.collider->creationOrder();
  });
  return out;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, int layerMask,
                              RaycastHit* hit, QueryTriggers triggers) const {
  float len = glm::length(direction);
  if (len < 1e-6f || !(maxDistance > 0.0f)) return false;
  Vec3 dir = direction / len;
  float reach = std::min(maxDistance, kLongestRay);
  btSphereShape sphere(std::max(radius, 1e-4f));
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * reach));
  SweepCallback cb(*impl_, layerMask, impl_->HitTriggers(triggers));
  impl_->world->convexSweepTest(&sphere, from, to, cb);
  if (!cb.best) return false;
  // The point lies on the surface the sphere met, while the distance is the centre's travel, so
  // origin plus direction times distance does not give the point.
  if (hit) *hit = MakeHit(*cb.best, cb.point, cb.normal, reach * static_cast<float>(cb.m_closestHitFraction));
  return true;
}

std::optional<RaycastHit> PhysicsWorld::ParticleSweep(const Vec3& from, const Vec3& to, float radius,
                                                      int layerMask) const {
  Vec3 d = to - from;
  float len = glm::length(d);
  // A particle that has not moved reports nothing, even when it sits inside a collider.
  if (len < 1e-6f) return std::nullopt;
  RaycastHit hit;
  // The casts normalise the offset themselves; passing its length as the limit ends the search at
  // `to`.
  bool found = radius > 0.0f ? SphereCast(from, radius, d, len, layerMask, &hit, QueryTriggers::Ignore)
                             : Raycast(from, d, len, layerMask, &hit, QueryTriggers::Ignore);
  if (!found) return std::nullopt;
  return hit;
}

}  // namespace mech
