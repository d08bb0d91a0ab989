#include "platform/tween/tween_system.h"

#include <algorithm>

namespace mech {

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {
  hook_ = engine.AddHook(Phase::AfterUpdate, 0, [this] {
    const TimeState& time = engine_.time();
    Update(time.gameDelta, time.realDelta);
  });
}

TweenSystem::~TweenSystem() { engine_.RemoveHook(hook_); }

void TweenSystem::Add(std::shared_ptr<TweenCore> core) { (updating_ ? added_ : tweens_).push_back(std::move(core)); }

void TweenSystem::Update(double gameDelta, double realDelta) {
  updating_ = true;
  for (size_t i = 0; i < tweens_.size(); i++) {
    TweenCore& c = *tweens_[i];
    if (c.killed || c.inSequence) continue;
    if (!c.TargetAlive() || !c.OwnerAlive()) {
      c.EndQuietly();
      continue;
    }
    if (c.paused) continue;
    c.Goto(c.position + (c.ignoreTimeScale ? realDelta : gameDelta));
    if (c.completed && !c.killed) c.Kill(false);
  }
  updating_ = false;
  std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& c) { return c->killed || c->inSequence; });
  for (auto& c : added_) tweens_.push_back(std::move(c));
  added_.clear();
}

template <class F>
int TweenSystem::ForEachMatching(const void* key, F&& f) {
  if (!key) return 0;
  // A copy: killing with completion runs actions, which may make or kill tweens.
  std::vector<std::shared_ptr<TweenCore>> matches;
  for (auto* list : {&tweens_, &added_})
    for (auto& c : *list)
      if (!c->killed && !c->inSequence && (c->target == key || c->id == key)) matches.push_back(c);
  for (auto& c : matches) f(*c);
  return static_cast<int>(matches.size());
}

int TweenSystem::Kill(const void* key, bool complete) {
  return ForEachMatching(key, [complete](TweenCore& c) { c.Kill(complete); });
}

int TweenSystem::KillAll(bool complete) {
  std::vector<std::shared_ptr<TweenCore>> all;
  for (auto* list : {&tweens_, &added_})
    for (auto& c : *list)
      if (!c->killed && !c->inSequence) all.push_back(c);
  for (auto& c : all) c->Kill(complete);
  return static_cast<int>(all.size());
}

int TweenSystem::SetPaused(const void* key, bool paused) {
  return ForEachMatching(key, [paused](TweenCore& c) { c.paused = paused; });
}

bool TweenSystem::IsTweening(const void* key) const {
  if (!key) return false;
  for (auto* list : {&tweens_, &added_})
    for (auto& c : *list)
      if (!c->killed && !c->inSequence && (c->target == key || c->id == key)) return true;
  return false;
}

size_t TweenSystem::activeCount() const {
  size_t n = 0;
  for (auto* list : {&tweens_, &added_})
    for (auto& c : *list)
      if (!c->killed && !c->inSequence) n++;
  return n;
}

}  // namespace mech
