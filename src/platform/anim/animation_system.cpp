#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/anim/legacy_animation.h"

namespace mech {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(Phase::AfterUpdate, kHookOrder, [this] { Step(); });
}

AnimationSystem::~AnimationSystem() { engine_.RemoveHook(hook_); }

template <class T>
static void AddOnce(std::vector<Ref<T>>& list, T* item) {
  for (auto& r : list)
    if (r.get() == item) return;
  list.emplace_back(item);
}
template <class T>
static void RemoveItem(std::vector<Ref<T>>& list, T* item) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return !r || r.get() == item; }),
             list.end());
}

void AnimationSystem::Register(Animator* a) { AddOnce(animators_, a); }
void AnimationSystem::Unregister(Animator* a) { RemoveItem(animators_, a); }
void AnimationSystem::Register(Animation* a) { AddOnce(legacy_, a); }
void AnimationSystem::Unregister(Animation* a) { RemoveItem(legacy_, a); }

void AnimationSystem::Step() {
  const TimeState& time = engine_.time();
  const auto scaled = static_cast<float>(time.gameDelta);
  const auto unscaled = static_cast<float>(time.realDelta);
  // Snapshots: events may enable, disable or create animated objects while we walk.
  auto animators = animators_;
  for (auto& r : animators)
    if (Animator* a = r.get(); a && a->isActiveAndEnabled())
      a->Evaluate(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  auto legacy = legacy_;
  for (auto& r : legacy)
    if (Animation* a = r.get(); a && a->isActiveAndEnabled()) a->Evaluate(scaled);
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
  std::erase_if(legacy_, [](const Ref<Animation>& r) { return !r; });
}

}  // namespace mech
