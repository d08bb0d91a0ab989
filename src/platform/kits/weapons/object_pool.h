#pragma once
// Reuse of short-lived objects (projectiles, impact effects). A pool belongs to one template:
// Get hands out an inactive copy it made earlier, or makes a new one; Release hides a copy until
// it is wanted again. Copies are ordinary scene objects, so a scene change destroys them and the
// pool simply forgets them.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/prefab.h"

namespace mech {

class ObjectPool;

// Marks a copy made by a pool, so that whoever is done with it can hand it back without knowing
// which pool it came from.
class PooledObject final : public Component {
  MECH_COMPONENT(PooledObject, Component)

 public:
  ObjectPool* pool = nullptr;  // cleared when the pool goes away first
  bool inUse = false;
};

class ObjectPool {
 public:
  ObjectPool(Engine& engine, Prefab prefab);
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // An active copy at this pose (a reused one keeps whatever state its components reset on
  // OnEnable; a new one is built from the template).
  GameObject& Get(const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
  // Hides the copy until the next Get. Copies of other pools, or none, are ignored.
  void Release(GameObject& go);
  // Makes copies until `count` are waiting, so the first shots of a fight cost no building.
  void Prewarm(size_t count);

  size_t idleCount() const;
  size_t liveCount() const;  // copies that still exist, in use or idle
  size_t createdCount() const { return created_; }
  const Prefab& prefab() const { return prefab_; }

  // Hands a copy back to its pool, or destroys the object when no pool made it.
  static void Despawn(GameObject& go, float delaySeconds = 0.0f);

 private:
  void Prune();
  GameObject& Make(const Vec3& position, const Quat& rotation, Transform* parent);
  Engine& engine_;
  Prefab prefab_;
  std::vector<Ref<GameObject>> copies_;
  size_t created_ = 0;
};

// The engine's pools, one per template name: engine.System<ObjectPools>().For(prefab). Templates
// are told apart by their names alone, so two different templates must not share one (the
// launchers do not pool unnamed templates).
class ObjectPools final : public EngineSystem {
 public:
  explicit ObjectPools(Engine& engine) : engine_(engine) {}
  ObjectPool& For(const Prefab& prefab);
  ObjectPool* Find(const std::string& prefabName) const;
  void Clear() { pools_.clear(); }

 private:
  Engine& engine_;
  std::unordered_map<std::string, std::unique_ptr<ObjectPool>> pools_;
};

}  // namespace mech
