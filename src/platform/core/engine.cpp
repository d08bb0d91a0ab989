/*
 * Owns the game objects, runs the frame and carries out destruction and scene loads. Behaviours
 * enter the phase lists through AddRunning, receive Start from the pending list, and are then
 * called by RunPhase, with hooks, sequences and delayed calls run at fixed points between. Destroy
 * only queues a request, which is processed at the end of the frame, while DestroyNow acts at
 * once. Either way the memory is parked in the zombie lists until FreeZombies, so the order of
 * steps in Frame matters.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace mech {
namespace {
Engine* g_current = nullptr;
}

// Engines nest: the newest becomes current, and its destructor hands the role back to the one
// before it.
Engine::Engine() : previous_(g_current) { g_current = this; }

Engine::~Engine() {
  tearingDown_ = true;
  // Objects first (their OnDisable/OnDestroy may still talk to systems), then the systems.
  std::vector<Ref<GameObject>> all;
  // Held as Refs, since destroying one root may run an OnDestroy that destroys another; the dead
  // one then reads as null and is skipped.
  for (GameObject* r : roots()) all.emplace_back(r);
  for (auto& r : all)
    if (GameObject* g = r.get()) DestroyNow(g);
  zombieComponents_.clear();
  zombies_.clear();
  objects_.clear();
  sequences_.Clear();
  delayedCalls_.Clear();
  // Systems go in the reverse of systemOrder_, so a later one can still use an earlier one while
  // it shuts down. The map slot is emptied rather than erased, which leaves the map intact during
  // the loop.
  for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) {
    for (auto& [k, v] : systems_)
      if (v.get() == *it) {
        v.reset();
        break;
      }
  }
  systems_.clear();
  if (g_current == this) g_current = previous_;
}

Engine& Engine::Get() {
  if (!g_current) throw std::logic_error("no engine");
  return *g_current;
}
Engine* Engine::TryGet() { return g_current; }

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& go = *owned;
  // Records the slot the object is about to take, which DestroyNow needs to remove it without a
  // search.
  objectIndex_[&go] = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) {
    go.transform_->parent_ = parent;
    parent->AddChild(go.transform_);
  } else {
    roots_.push_back(&go);
  }
  go.activeInHierarchy_ = go.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
  return go;
}

GameObject& Engine::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
  GameObject& go = CreateObject(prefab.name.empty() ? "Object" : prefab.name, parent);
  // While this is set, Sync withholds Awake and OnEnable, so they run after build has finished and
  // the position and rotation are in place. With the object inactive as well, children that build
  // creates under it through CreateObject start inactive too.
  go.constructing_ = true;
  go.activeInHierarchy_ = false;
  if (prefab.build) prefab.build(go);
  go.transform().SetPosition(position);
  go.transform().SetRotation(rotation);
  go.constructing_ = false;
  go.RefreshHierarchyActive();
  return go;
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  return Instantiate(prefab, parent ? parent->position() : Vec3(0.0f), parent ? parent->rotation() : Identity(),
                     parent);
}

void Engine::Destroy(GameObject* go, float delaySeconds) {
  if (!go || !go->IsAlive()) return;
  // The delay counts in game time, so it stretches with timeScale. destroyRequested_ stays false
  // until the delay has passed, and until then Find still returns the object.
  if (delaySeconds > 0.0f) {
    delayedDestroys_.push_back({Ref<GameObject>(go), time_.gameTime + delaySeconds});
    return;
  }
  if (go->destroyRequested_) return;
  go->destroyRequested_ = true;
  destroyQueue_.emplace_back(go);
}

void Engine::Destroy(Component* c) {
  if (!c || !c->IsAlive() || c->destroyRequested_) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("a Transform cannot be destroyed on its own; destroy its object");
    return;
  }
  componentDestroyQueue_.emplace_back(c);
}

void Engine::DestroyImmediate(GameObject* go) {
  if (go && go->IsAlive()) DestroyNow(go);
}

// The flag goes on the root because DoSceneLoad looks only at roots; the whole tree survives with
// it.
void Engine::DontDestroyOnLoad(GameObject& go) { go.transform().root().gameObject().surviveSceneLoad_ = true; }

// Untagged objects are not indexed, so passing kUntagged as the new tag simply removes the entry,
// as DestroyNow does.
void Engine::Retag(GameObject& go, const std::string& from, const std::string& to) {
  if (from != GameObject::kUntagged)
    if (auto it = tagged_.find(from); it != tagged_.end()) std::erase(it->second, &go);
  if (to != GameObject::kUntagged) tagged_[to].push_back(&go);
}

// Returns a reference to the live list, so a Retag while a caller iterates over it changes that
// list. An unknown tag yields a shared empty list and adds nothing to the map.
const std::vector<GameObject*>& Engine::ObjectsTagged(const std::string& tag) const {
  static const std::vector<GameObject*> kNone;
  auto it = tagged_.find(tag);
  return it == tagged_.end() ? kNone : it->second;
}

// Removing roots from the front only advances rootsHead_ over nulled slots, which avoids shifting
// the list each time. With four roots, the first removal sets the head to 1; the second makes it
// 2, and as 2 * 2 >= 4 the two dead slots are erased and the head returns to 0. A root elsewhere
// in the list is erased directly.
void Engine::DetachRoot(GameObject* go) {
  if (rootsHead_ < roots_.size() && roots_[rootsHead_] == go) {
    roots_[rootsHead_++] = nullptr;
    // Once the gone ones are as many as the rest, moving the rest down costs no more than they did.
    if (rootsHead_ * 2 >= roots_.size()) {
      roots_.erase(roots_.begin(), roots_.begin() + static_cast<std::ptrdiff_t>(rootsHead_));
      rootsHead_ = 0;
    }
    return;
  }
  roots_.erase(std::remove(roots_.begin() + static_cast<std::ptrdiff_t>(rootsHead_), roots_.end(), go), roots_.end());
}

static void CollectPostorder(GameObject& go, std::vector<Ref<GameObject>>& out) {
  for (Transform* c : go.transform().children()) CollectPostorder(c->gameObject(), out);
  out.emplace_back(&go);
}

void Engine::DestroyNow(GameObject* go) {
  if (!go->IsAlive()) return;
  // Leave the hierarchy as inactive, with the usual OnDisable calls.
  go->destroyRequested_ = true;
  go->RefreshHierarchyActive();
  // Gathered after the OnDisable calls above, so changes they made to the hierarchy are included.
  std::vector<Ref<GameObject>> subtree;
  CollectPostorder(*go, subtree);
  for (auto& r : subtree) {
    GameObject* g = r.get();
    if (!g) continue;
    for (auto& c : g->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        sequences_.StopAll(b);
        if (b->awoken_) {
          // Cleared before the callback, so an OnDestroy that destroys the same object again does
          // not receive a second call.
          b->awoken_ = false;
          b->OnDestroy();
        }
      }
    }
  }
  if (Transform* p = go->transform_->parent_) {
    p->RemoveChild(go->transform_);
    go->transform_->parent_ = nullptr;
    go->transform_->Changed();
  } else {
    DetachRoot(go);
  }
  // Children first; memory is kept until the end of the frame so that a caller up the stack
  // (an Update that destroyed its own object) never runs on freed memory.
  for (auto& r : subtree) {
    GameObject* g = r.get();
    if (!g) continue;
    for (auto& c : g->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        // The phase lists hold raw pointers, so a behaviour still listed must leave them before
        // its memory is freed.
        if (b->running_) {
          b->running_ = false;
          RemoveRunning(b);
        }
      }
      c->MarkDead();
    }
    if (g->tag_ != GameObject::kUntagged) Retag(*g, g->tag_, GameObject::kUntagged);
    g->MarkDead();
    auto it = objectIndex_.find(g);
    if (it == objectIndex_.end()) continue;
    size_t i = it->second;
    std::unique_ptr<GameObject> owned = std::move(objects_[i]);
    // Swap with the last element and pop, which keeps removal cheap. Removing slot 1 of 5 moves
    // the object from slot 4 into slot 1 and updates its index; the last slot needs no move. The
    // order of objects_ therefore carries no meaning.
    if (i + 1 != objects_.size()) {
      objects_[i] = std::move(objects_.back());
      objectIndex_[objects_[i].get()] = i;
    }
    objects_.pop_back();
    objectIndex_.erase(it);
    zombies_.push_back(std::move(owned));
  }
}

void Engine::ForEachObjectUntil(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
  // Hierarchy order: roots in creation order, each subtree depth first.
  const auto roots = this->roots();
  // Pushed in reverse so that the first root is popped first; children are pushed the same way
  // below. An inactive object is skipped together with its subtree unless includeInactive is set.
  std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (!includeInactive && !g->activeInHierarchy()) continue;
    if (fn(*g)) return;
    const auto& ch = g->transform().children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
  ForEachObjectUntil(
      [&](GameObject& g) {
        fn(g);
        return false;
      },
      includeInactive);
}

GameObject* Engine::Find(const std::string& path, bool includeInactive) const {
  if (path.rfind("**/", 0) == 0) {
    std::string name = path.substr(3);
    GameObject* found = nullptr;
    ForEachObjectUntil(
        [&](GameObject& g) {
          if (g.name() == name && !g.destroyRequested()) found = &g;
          return found != nullptr;
        },
        includeInactive);
    return found;
  }
  size_t slash = path.find('/');
  std::string rootName = path.substr(0, slash);
  for (GameObject* r : roots()) {
    if (r->name() != rootName || r->destroyRequested()) continue;
    if (!includeInactive && !r->activeInHierarchy()) continue;
    if (slash == std::string::npos) return r;
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) {
      if (!includeInactive && !t->gameObject().activeInHierarchy()) continue;
      return &t->gameObject();
    }
  }
  return nullptr;
}

Component* Engine::FindComponentByTypeName(const std::string& typeName, bool includeInactive) const {
  Component* found = nullptr;
  ForEachObjectUntil(
      [&](GameObject& g) {
        if (!g.destroyRequested()) found = g.FindComponent(typeName);
        return found != nullptr;
      },
      includeInactive);
  return found;
}

// Counts objects, not components: an object with two matching components adds one.
size_t Engine::CountActiveWith(const std::string& typeName) const {
  size_t n = 0;
  ForEachObject(
      [&](GameObject& g) {
        if (!g.destroyRequested() && g.FindComponent(typeName)) n++;
      },
      false);
  return n;
}

// ---------------------------------------------------------------- behaviours

void Engine::AddRunning(Behaviour* b) {
  runningCount_++;
  // Each bit of the mask stands for one phase list. A type that overrides only Update has mask 2,
  // so it joins list 1 alone. A behaviour that opted out of thinking joins none, yet is still
  // queued for Start below.
  if (b->thinks_) {
    uint8_t phases = b->Type().phases();
    for (int p = 0; p < kThinkPhaseCount; p++) {
      if (!(phases & (1u << p))) continue;
      PhaseList& list = phaseLists_[p];
      b->phaseSlots_[p] = static_cast<int32_t>(list.entries.size());
      list.entries.push_back(b);
      list.live++;
    }
  }
  if (!b->started_) pendingStart_.emplace_back(b);
}

void Engine::RemoveRunning(Behaviour* b) {
  runningCount_--;
  for (int p = 0; p < kThinkPhaseCount; p++) {
    int32_t& slot = b->phaseSlots_[p];
    PhaseList& list = phaseLists_[p];
    if (slot >= 0 && static_cast<size_t>(slot) < list.entries.size() && list.entries[slot] == b) {
      // The slot is nulled rather than erased, so the indices held by other behaviours and by a
      // RunPhase pass in progress stay valid.
      list.entries[slot] = nullptr;
      list.live--;
    }
    slot = -1;
  }
}

void Engine::RunPhase(ThinkPhase phase, void (Behaviour::*callback)()) {
  // Indexed, and bounded by the size at the start: the list may grow during the pass.
  std::vector<Behaviour*>& entries = phaseLists_[phase].entries;
  for (size_t i = 0, n = entries.size(); i < n; i++) {
    Behaviour* b = entries[i];
    // A behaviour enabled in mid-frame may be listed before its Start has run; it is passed over
    // until then.
    if (b && b->started_) (b->*callback)();
  }
}

void Engine::CompactPhaseLists() {
  for (int p = 0; p < kThinkPhaseCount; p++) {
    PhaseList& list = phaseLists_[p];
    // Lists of up to 64 entries are left alone, and longer ones are packed only when under half
    // are live: 100 entries with 49 live are packed, with 50 they are not. Packing keeps the
    // calling order and rewrites each stored slot.
    if (list.entries.size() <= 64 || list.live * 2 >= list.entries.size()) continue;
    std::vector<Behaviour*> packed;
    packed.reserve(list.live);
    for (Behaviour* b : list.entries)
      if (b) {
        b->phaseSlots_[p] = static_cast<int32_t>(packed.size());
        packed.push_back(b);
      }
    list.entries.swap(packed);
  }
}

void Engine::RunPendingStarts() {
  std::vector<Ref<Behaviour>> pending;
  // Swapped out first, so behaviours enabled by a Start wait for the next call. One that was
  // disabled before its Start is dropped here, and AddRunning queues it again when it is next
  // enabled.
  pending.swap(pendingStart_);
  for (auto& r : pending) {
    Behaviour* b = r.get();
    if (b && b->running_ && !b->started_) {
      b->started_ = true;
      b->Start();
    }
  }
}

// ---------------------------------------------------------------- hooks

int Engine::AddHook(Phase phase, int order, std::function<void()> fn) {
  int id = nextHookId_++;
  // The function is shared so that a RunHooks pass can keep it alive. A hook removed during a pass
  // still runs in that pass if its turn had not come. Hooks with equal phase and order run in the
  // order they were added.
  hooks_.push_back({id, phase, order, std::make_shared<std::function<void()>>(std::move(fn))});
  std::stable_sort(hooks_.begin(), hooks_.end(), [](const Hook& a, const Hook& b) {
    return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
  });
  return id;
}

void Engine::RemoveHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }), hooks_.end());
}

void Engine::RunHooks(Phase phase) {
  // The pass runs over a snapshot: a hook may add or remove hooks. The snapshot's storage is kept
  // between frames; only a hook that runs a pass of its own gets a fresh one.
  std::vector<std::shared_ptr<std::function<void()>>> nested;
  auto& pass = hookDepth_ == 0 ? hookPass_ : nested;
  size_t start = pass.size();
  for (auto& h : hooks_)
    if (h.phase == phase) pass.push_back(h.fn);
  hookDepth_++;
  for (size_t i = start; i < pass.size(); i++) (*pass[i])();
  hookDepth_--;
  pass.resize(start);
}

// ---------------------------------------------------------------- frame

void Engine::FixedSteps() {
  // Unused time carries over between frames: with a fixedDelta of 0.02, a gameDelta of 0.05 gives
  // two steps and leaves 0.01.
  time_.fixedAccumulator += time_.gameDelta;
  // Never more than a few steps a frame, so that a slow frame cannot spiral.
  int maxSteps = std::max(1, static_cast<int>(time_.maximumDelta / std::max(time_.fixedDelta, 1e-6)) + 1);
  int steps = 0;
  while (time_.fixedAccumulator + 1e-9 >= time_.fixedDelta && steps < maxSteps) {
    time_.fixedAccumulator -= time_.fixedDelta;
    time_.fixedTime += time_.fixedDelta;
    steps++;
    time_.inFixedStep = true;
    RunPhase(kFixedUpdatePhase, &Behaviour::FixedUpdate);
    RunHooks(Phase::PhysicsStep);
    sequences_.RunFixedStep();
    time_.inFixedStep = false;
  }
  // When the cap was hit and more than a step is still owed, the backlog is dropped instead of
  // carried into later frames.
  if (steps == maxSteps && time_.fixedAccumulator > time_.fixedDelta) time_.fixedAccumulator = 0.0;
}

void Engine::Frame(double realDelta) {
  if (pendingScene_ >= 0) {
    int index = pendingScene_;
    // Cleared before loading, so a LoadScene call made while the scene is being built stays
    // pending for the next frame.
    pendingScene_ = -1;
    DoSceneLoad(index);
  }
  // Both clocks advance by the clamped delta, so a long stall is not made up later. With a
  // maximumDelta of 0.1 and a timeScale of 0.5, a realDelta of 0.5 adds 0.1 to real time and 0.05
  // to game time.
  time_.realDelta = std::clamp(realDelta, 0.0, time_.maximumDelta);
  time_.gameDelta = time_.realDelta * time_.timeScale;
  time_.realTime += time_.realDelta;
  time_.gameTime += time_.gameDelta;
  time_.frameCount++;

  RunPendingStarts();
  FixedSteps();
  RunHooks(Phase::Input);
  // A second round, so behaviours enabled during the fixed steps or by input hooks get Start
  // before this frame's Update pass.
  RunPendingStarts();
  RunPhase(kUpdatePhase, &Behaviour::Update);
  sequences_.RunFrameWaits();
  delayedCalls_.Run(time_.gameTime, time_.realTime);
  RunHooks(Phase::AfterUpdate);
  RunPhase(kLateUpdatePhase, &Behaviour::LateUpdate);
  RunHooks(Phase::Render);
  sequences_.RunEndOfFrame();
  RunHooks(Phase::EndOfFrame);
  ProcessDestroyQueue();
  FreeZombies();
}

void Engine::ProcessDestroyQueue() {
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (!it->target) {
      it = delayedDestroys_.erase(it);
    } else if (time_.gameTime >= it->due) {
      // Joins the queue handled below, so an expired delay takes effect in this same call.
      Destroy(it->target.get());
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // Destroy calls made by OnDestroy land in the queue too; keep going until it is empty, but not
  // forever: a cascade that keeps feeding itself is a fault, and what is left waits a frame.
  constexpr int kMaxPasses = 64;
  int pass = 0;
  for (; pass < kMaxPasses && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); pass++) {
    std::vector<Ref<Component>> comps;
    comps.swap(componentDestroyQueue_);
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c) continue;
      GameObject& go = c->gameObject();
      c->destroyRequested_ = true;
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->running_) {
          b->running_ = false;
          RemoveRunning(b);
          b->OnDisable();
        }
        sequences_.StopAll(b);
        if (b->awoken_) b->OnDestroy();
      }
      c->MarkDead();
      auto& list = go.components_;
      // Looked up only now, since the callbacks above may have changed the component list. The
      // component is moved to the zombies, so it stays in memory until FreeZombies.
      auto pos = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
      if (pos != list.end()) {
        zombieComponents_.push_back(std::move(*pos));
        list.erase(pos);
      }
    }
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyQueue_);
    for (auto& r : objs)
      if (GameObject* g = r.get()) DestroyNow(g);
  }
  if (pass == kMaxPasses && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()))
    Log::Error("destroy cascade did not settle in " + std::to_string(kMaxPasses) +
               " passes: " + std::to_string(destroyQueue_.size()) + " object(s) and " +
               std::to_string(componentDestroyQueue_.size()) + " component(s) wait for the next frame");
}

void Engine::FreeZombies() {
  // Components first: a removed component may still point at an object destroyed after it.
  zombieComponents_.clear();
  zombies_.clear();
  CompactPhaseLists();
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(int buildIndex) { pendingScene_ = buildIndex; }

void Engine::LoadSceneNow(int buildIndex) {
  pendingScene_ = -1;
  DoSceneLoad(buildIndex);
}

void Engine::DoSceneLoad(int buildIndex) {
  // Looked up before anything is destroyed, so an unknown index leaves the current scene as it
  // was.
  const SceneInfo* info = SceneRegistry::Find(buildIndex);
  if (!info) {
    Log::Error("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  // Copied first, because DestroyNow edits the root list.
  std::vector<Ref<GameObject>> old;
  for (GameObject* r : roots())
    if (!r->surviveSceneLoad_) old.emplace_back(r);
  for (auto& r : old)
    if (GameObject* g = r.get()) DestroyNow(g);
  destroyQueue_.clear();
  delayedDestroys_.clear();
  FreeZombies();
  activeScene_ = buildIndex;
  activeSceneName_ = info->name;
  // Systems are told after the old objects are gone and the active scene is set, but before build
  // creates the new ones.
  for (EngineSystem* s : systemOrder_) s->OnSceneLoaded(buildIndex);
  info->build(*this);
}

}  // namespace mech
