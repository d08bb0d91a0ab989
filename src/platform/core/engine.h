#pragma once
// The engine: owns every scene object, the systems (physics, navigation, tweens, ...) and the
// frame loop. One frame, in order:
//   pending scene load
//   fixed steps while the accumulator allows: FixedUpdate, physics hooks, fixed-step sequences
//   input hooks
//   Start for new behaviours, then Update
//   sequences waiting on time, frames or conditions
//   tweens, delayed calls, navigation and animation hooks
//   LateUpdate
//   render hooks
//   end-of-frame sequences
//   destruction queue (and delayed destroys that came due)
// FixedUpdate, Update and LateUpdate each visit a list of their own: the running behaviours whose
// type overrides that callback, in the order they started running. A behaviour that starts or
// stops running during a pass takes its place from the next pass on.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/delayed_calls.h"
#include "platform/core/game_object.h"
#include "platform/core/prefab.h"
#include "platform/core/sequence_runner.h"
#include "platform/core/time.h"

namespace mech {

// Points of the frame at which systems hook in; lower runs first.
enum class Phase : int {
  PhysicsStep,  // inside each fixed step, after FixedUpdate
  Input,        // before Update
  AfterUpdate,  // after Update and the sequences: tweens, navigation, animation
  Render,       // after LateUpdate
  EndOfFrame,   // after end-of-frame sequences, before destruction
};

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // A scene is about to be built (the old one is already gone).
  virtual void OnSceneLoaded(int /*buildIndex*/) {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process (tests create one per test).
  static Engine& Get();
  static Engine* TryGet();

  // ---- objects
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  GameObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  void Destroy(GameObject* go, float delaySeconds = 0.0f);  // at the end of the frame, or later (game time)
  void Destroy(Component* c);                               // at the end of the frame
  void DestroyImmediate(GameObject* go);
  void DontDestroyOnLoad(GameObject& go);

  std::span<GameObject* const> roots() const { return {roots_.data() + rootsHead_, roots_.size() - rootsHead_}; }
  size_t objectCount() const { return objects_.size(); }
  // The objects carrying `tag` (never "Untagged"), active or not, in the order they took it; one
  // leaves when it is destroyed or takes another tag. Kept as tags change, so that a look for
  // tagged objects (a lock-on launcher's, every frame) walks no scene.
  const std::vector<GameObject*>& ObjectsTagged(const std::string& tag) const;
  // "A/B/C" from a root, or "**/Name" for the first object of that name anywhere (hierarchy order).
  GameObject* Find(const std::string& path, bool includeInactive = true) const;
  void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachObject(
        [&](GameObject& go) {
          if (go.destroyRequested()) return;
          for (auto* c : go.GetComponents<T>()) out.push_back(c);
        },
        includeInactive);
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachObjectUntil(
        [&](GameObject& go) {
          if (!go.destroyRequested()) found = go.GetComponent<T>();
          return found != nullptr;
        },
        includeInactive);
    return found;
  }
  Component* FindComponentByTypeName(const std::string& typeName, bool includeInactive = false) const;
  size_t CountActiveWith(const std::string& typeName) const;

  // ---- frame
  void Frame(double realDelta);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  SequenceRunner& sequences() { return sequences_; }
  DelayedCalls& delayedCalls() { return delayedCalls_; }
  size_t runningBehaviourCount() const { return runningCount_; }

  // ---- systems
  template <class S>
  S& System() {
    auto it = systems_.find(std::type_index(typeid(S)));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    systems_.emplace(std::type_index(typeid(S)), std::move(owned));
    systemOrder_.push_back(&ref);
    return ref;
  }
  template <class S>
  S* FindSystem() const {
    auto it = systems_.find(std::type_index(typeid(S)));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  int AddHook(Phase phase, int order, std::function<void()> fn);
  void RemoveHook(int id);

  // ---- scenes
  void LoadScene(int buildIndex);     // takes effect at the start of the next frame
  void LoadSceneNow(int buildIndex);  // start-up and tests
  int activeSceneIndex() const { return activeScene_; }
  const std::string& activeSceneName() const { return activeSceneName_; }
  bool sceneLoadPending() const { return pendingScene_ >= 0; }

 private:
  friend class Behaviour;
  friend class GameObject;
  friend class Transform;
  struct Hook {
    int id;
    Phase phase;
    int order;
    std::shared_ptr<std::function<void()>> fn;  // shared, so that a running pass keeps it alive
  };
  void ForEachObjectUntil(const std::function<bool(GameObject&)>& fn, bool includeInactive) const;
  void AddRunning(Behaviour* b);
  void RemoveRunning(Behaviour* b);
  void RunHooks(Phase phase);
  void RunPhase(ThinkPhase phase, void (Behaviour::*callback)());
  void CompactPhaseLists();
  void RunPendingStarts();
  void FixedSteps();
  void ProcessDestroyQueue();
  void DestroyNow(GameObject* go);
  void FreeZombies();
  void DoSceneLoad(int buildIndex);
  void DetachRoot(GameObject* go);

  TimeState time_;
  SequenceRunner sequences_;
  DelayedCalls delayedCalls_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unordered_map<const GameObject*, size_t> objectIndex_;
  void Retag(GameObject& go, const std::string& from, const std::string& to);
  std::unordered_map<std::string, std::vector<GameObject*>> tagged_;
  // The roots in order, from rootsHead_ on: those before it have gone. Whole scenes leave root by
  // root from the front (a scene load, the engine's end), and each then costs a step of the head
  // instead of moving all the others down.
  std::vector<GameObject*> roots_;
  size_t rootsHead_ = 0;
  // Destroyed this frame, freed at its end, so that a caller up the stack never runs on freed memory.
  std::vector<std::unique_ptr<GameObject>> zombies_;
  std::vector<std::unique_ptr<Component>> zombieComponents_;  // removed from a living object
  struct PhaseList {
    std::vector<Behaviour*> entries;  // null where a behaviour stopped running
    size_t live = 0;
  };
  std::array<PhaseList, kThinkPhaseCount> phaseLists_;
  size_t runningCount_ = 0;
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  struct DelayedDestroy {
    Ref<GameObject> target;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemOrder_;
  std::vector<Hook> hooks_;
  std::vector<std::shared_ptr<std::function<void()>>> hookPass_;  // reused, no allocation per frame
  int hookDepth_ = 0;
  int nextHookId_ = 1;
  int pendingScene_ = -1;
  int activeScene_ = -1;
  std::string activeSceneName_;
  bool tearingDown_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace mech
