/*
 * Keeps the copies made from one prefab and reuses them by switching them off and on. Make gives
 * each copy a PooledObject that points back at its pool, which lets the static Despawn find the
 * pool from the object alone and destroy the object when there is none. ObjectPools creates one
 * such pool per prefab name on first request.
 */
#include "platform/kits/weapons/object_pool.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace mech {

ObjectPool::ObjectPool(Engine& engine, Prefab prefab) : engine_(engine), prefab_(std::move(prefab)) {}

// Copies can outlive the pool. With the mark cleared, a later Despawn destroys them instead of
// calling a pool that is gone.
ObjectPool::~ObjectPool() {
  for (auto& ref : copies_)
    if (ref)
      if (auto* mark = ref->GetComponent<PooledObject>()) mark->pool = nullptr;
}

void ObjectPool::Prune() {
  std::erase_if(copies_, [](const Ref<GameObject>& r) { return !r || r->destroyRequested(); });
}

GameObject& ObjectPool::Make(const Vec3& position, const Quat& rotation, Transform* parent) {
  GameObject& go = engine_.Instantiate(prefab_, position, rotation, parent);
  auto& mark = go.AddComponent<PooledObject>();
  mark.pool = this;
  copies_.emplace_back(&go);
  created_++;
  return go;
}

GameObject& ObjectPool::Get(const Vec3& position, const Quat& rotation, Transform* parent) {
  // Clears out destroyed copies first, because the loop below dereferences each Ref without
  // testing it.
  Prune();
  for (auto& ref : copies_) {
    auto* mark = ref->GetComponent<PooledObject>();
    // Both tests matter: a copy in use that the game has merely switched off must not be handed
    // out a second time.
    if (!mark->inUse && !ref->activeSelf()) {
      GameObject& go = *ref;
      go.transform().SetParent(parent, true);
      // The pose is set while the copy is still inactive, so OnEnable code such as Projectile's,
      // which reads the forward direction, sees the new one.
      go.transform().SetPositionAndRotation(position, rotation);
      mark->inUse = true;
      go.SetActive(true);
      return go;
    }
  }
  GameObject& go = Make(position, rotation, parent);
  go.GetComponent<PooledObject>()->inUse = true;
  return go;
}

void ObjectPool::Release(GameObject& go) {
  auto* mark = go.GetComponent<PooledObject>();
  if (!mark || mark->pool != this) return;
  mark->inUse = false;
  go.SetActive(false);
}

void ObjectPool::Prewarm(size_t count) {
  // Make leaves inUse false, so each pass adds one idle copy: with 2 idle and a count of 5, three
  // are made.
  while (idleCount() < count) {
    GameObject& go = Make(Vec3(0.0f), Identity(), nullptr);
    go.SetActive(false);
  }
}

size_t ObjectPool::idleCount() const {
  return static_cast<size_t>(std::count_if(copies_.begin(), copies_.end(), [](const Ref<GameObject>& r) {
    return r && !r->destroyRequested() && !r->GetComponent<PooledObject>()->inUse;
  }));
}

size_t ObjectPool::liveCount() const {
  return static_cast<size_t>(std::count_if(copies_.begin(), copies_.end(),
                                           [](const Ref<GameObject>& r) { return r && !r->destroyRequested(); }));
}

void ObjectPool::Despawn(GameObject& go, float delaySeconds) {
  auto* mark = go.GetComponent<PooledObject>();
  if (mark && mark->pool && delaySeconds <= 0.0f) {
    mark->pool->Release(go);
    return;
  }
  if (mark && mark->pool) {
    Ref<GameObject> ref(&go);
    ObjectPool* pool = mark->pool;
    Ref<PooledObject> markRef(mark);
    go.engine().delayedCalls().After(
        delaySeconds,
        [ref, markRef, pool] {
          // The raw pool pointer is used only if the mark still names it; the pool's destructor
          // clears the marks, so a match means the pool still exists.
          if (ref && markRef && markRef->pool == pool) pool->Release(*ref);
        },
        false);
    return;
  }
  go.engine().Destroy(&go, delaySeconds);
}

ObjectPool& ObjectPools::For(const Prefab& prefab) {
  auto& slot = pools_[prefab.name];
  // Marks hold raw pointers to the pool, and the unique_ptr keeps its address fixed when the map
  // grows.
  if (!slot) slot = std::make_unique<ObjectPool>(engine_, prefab);
  return *slot;
}

ObjectPool* ObjectPools::Find(const std::string& prefabName) const {
  auto it = pools_.find(prefabName);
  return it == pools_.end() ? nullptr : it->second.get();
}

}  // namespace mech
