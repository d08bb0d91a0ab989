// Contacts: read after each step, compared with the pairs of the step before, then delivered.
// Delivery runs game code, which may destroy or disable anything, so every event holds Refs and
// each callback is preceded by a check that both colliders and the receiver are still there.
#include <algorithm>
#include <map>

#include "platform/core/game_object.h"
#include "platform/physics/world_impl.h"

namespace mech {
namespace {

constexpr size_t kMaxPointsPerPair = 4;

uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct RawPoint {
  Vec3 point;
  Vec3 normalTowardA;
  float separation;
};

struct Event {
  EventKind kind;
  uint64_t key = 0;
  Ref<Collider> a, b;
  Vec3 velocityA{0.0f}, velocityB{0.0f};
  std::vector<RawPoint> points;
};

bool Receives(Behaviour* b) {
  return b && b->isActiveAndEnabled() && b->gameObject().activeInHierarchy() && !b->gameObject().destroyRequested();
}

// A collider that may still be talked about in an enter or stay: in the simulation and not on its
// way out. Exits only need it alive.
bool Current(Collider* c) { return c && c->inSimulation() && !c->gameObject().destroyRequested(); }

// The behaviours that hear of contacts of `self`: those on its object and, when it is part of a
// body on another object, those on the body's object.
std::vector<Ref<Behaviour>> ReceiversOf(Collider& self) {
  std::vector<Ref<Behaviour>> out;
  auto add = [&out](GameObject& go) {
    for (const auto& c : go.components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
  };
  add(self.gameObject());
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject()) add(rb->gameObject());
  return out;
}

void DeliverSide(const Event& e, bool sideA) {
  Collider* self = sideA ? e.a.get() : e.b.get();
  Collider* other = sideA ? e.b.get() : e.a.get();
  bool exiting = e.kind == EventKind::TriggerExit;
  if (!self || !other) return;
  if (!exiting && (!Current(self) || !Current(other))) return;
  Ref<Collider> otherRef(other), selfRef(self);
  Collision collision;
  if (e.kind == EventKind::CollisionEnter) {
    collision.collider = other;
    collision.gameObject = &other->gameObject();
    collision.rigidbody = other->attachedRigidbody();
    collision.transform = &other->transform();
    Vec3 rel = e.velocityA - e.velocityB;
    collision.relativeVelocity = sideA ? rel : -rel;
    for (const RawPoint& p : e.points)
      collision.contacts.push_back({p.point, sideA ? p.normalTowardA : -p.normalTowardA, p.separation, self, other});
  }
  for (auto& r : ReceiversOf(*self)) {
    Behaviour* receiver = r.get();
    if (!Receives(receiver)) continue;
    Collider* o = otherRef.get();
    Collider* s = selfRef.get();
    if (!o || !s) return;
    if (!exiting && (!Current(o) || !Current(s))) return;
    switch (e.kind) {
      case EventKind::TriggerEnter:
        receiver->OnTriggerEnter(*o);
        break;
      case EventKind::TriggerStay:
        receiver->OnTriggerStay(*o);
        break;
      case EventKind::TriggerExit:
        receiver->OnTriggerExit(*o);
        break;
      case EventKind::CollisionEnter:
        receiver->OnCollisionEnter(collision);
        break;
    }
  }
}

}  // namespace

ColliderSlot* PhysicsWorldImpl::PartOf(const btCollisionObject* obj, int childIndex) const {
  if (ColliderSlot* s = AsCollider(obj)) return s;
  BodySlot* b = AsBody(obj);
  if (!b || b->parts.empty()) return nullptr;
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->parts.size())
    return b->parts[static_cast<size_t>(childIndex)];
  return b->parts.size() == 1 ? b->parts[0] : nullptr;
}

void PhysicsWorldImpl::CollectAndDeliverContacts() {
  struct Found {
    ColliderSlot* a;
    ColliderSlot* b;
    std::vector<RawPoint> points;
  };
  std::map<uint64_t, Found> found;  // ordered, so that delivery order does not depend on memory
  int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; i++) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < n; j++) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderSlot* s0 = PartOf(o0, pt.m_index0);
      ColliderSlot* s1 = PartOf(o1, pt.m_index1);
      if (!s0 || !s1 || s0 == s1) continue;
      bool trigger = s0->trigger || s1->trigger;
      // Triggers report true overlap only; solid pairs keep their contact while the manifold
      // holds it, so that a body at rest does not flicker in and out of contact.
      if (trigger && pt.getDistance() > 0.0f) continue;
      if (!LayersCollide(s0->layer, s1->layer)) continue;
      bool flip = s1->id < s0->id;
      ColliderSlot* a = flip ? s1 : s0;
      ColliderSlot* b = flip ? s0 : s1;
      // m_normalWorldOnB points from body 1 towards body 0.
      Vec3 normal = FromBt(pt.m_normalWorldOnB);
      Found& f = found.try_emplace(PairKey(a->id, b->id), Found{a, b, {}}).first->second;
      if (f.points.size() < kMaxPointsPerPair) {
        Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
        f.points.push_back({point, flip ? -normal : normal, pt.getDistance()});
      }
    }
  }

  auto velocityOf = [](const ColliderSlot* s) { return s->body ? s->body->velocityBeforeStep : Vec3(0.0f); };
  std::vector<Event> events;
  for (auto& [key, f] : found) {
    bool trigger = f.a->trigger || f.b->trigger;
    auto it = pairs.find(key);
    if (it == pairs.end()) {
      TrackedPair p;
      p.a = Ref<Collider>(f.a->collider);
      p.b = Ref<Collider>(f.b->collider);
      p.idA = f.a->id;
      p.idB = f.b->id;
      p.trigger = trigger;
      p.lastSeenStep = stepIndex;
      pairs.emplace(key, std::move(p));
      Event e{trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter,
              key,
              Ref<Collider>(f.a->collider),
              Ref<Collider>(f.b->collider),
              velocityOf(f.a),
              velocityOf(f.b),
              std::move(f.points)};
      events.push_back(std::move(e));
    } else {
      it->second.lastSeenStep = stepIndex;
      if (trigger && it->second.announced)
        events.push_back({EventKind::TriggerStay, key, it->second.a, it->second.b, {}, {}, {}});
    }
  }
  std::vector<uint64_t> gone;
  for (auto& [key, p] : pairs)
    if (p.lastSeenStep != stepIndex) gone.push_back(key);
  EndPairs(std::move(gone));
  for (const Event& e : events) {
    if (e.kind == EventKind::TriggerEnter || e.kind == EventKind::CollisionEnter) {
      // A pair dropped by an earlier callback (a collider disabled) is not entered any more.
      auto it = pairs.find(e.key);
      if (it == pairs.end() || !Current(e.a.get()) || !Current(e.b.get())) continue;
      it->second.announced = true;
    }
    DeliverSide(e, true);
    DeliverSide(e, false);
  }
}

void PhysicsWorldImpl::DeliverExitsOf(ColliderSlot& s) {
  std::vector<uint64_t> keys;
  for (auto& [key, p] : pairs)
    if (p.idA == s.id || p.idB == s.id) keys.push_back(key);
  EndPairs(std::move(keys));
}

void PhysicsWorldImpl::EndPairs(std::vector<uint64_t> keys) {
  // In key order, so that exits come in the same order on every run; all pairs are gone before
  // the first callback, which may add or remove colliders.
  std::sort(keys.begin(), keys.end());
  std::vector<Event> exits;
  for (uint64_t key : keys) {
    auto it = pairs.find(key);
    if (it->second.trigger && it->second.announced)
      exits.push_back({EventKind::TriggerExit, key, it->second.a, it->second.b, {}, {}, {}});
    pairs.erase(it);
  }
  for (const Event& e : exits) {
    DeliverSide(e, true);
    DeliverSide(e, false);
  }
}

}  // namespace mech
