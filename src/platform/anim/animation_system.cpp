/*
 * Steps the registered animators from an AfterUpdate hook, then the legacy animations, then drops
 * references whose objects are gone. An animator gets the scaled or unscaled delta by its update
 * mode, and its distance to the focus together with its turn decides whether this step also poses
 * the model. Registering hands out the turn that this decision relies on.
 */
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

void AnimationSystem::Register(Animator* a) {
  // The turn is given once and survives unregistering, so switching an animator off and on does
  // not shift its place.
  if (a->poseTurn_ == Animator::kNoTurn) a->poseTurn_ = nextTurn_++;
  AddOnce(animators_, a);
}
void AnimationSystem::Unregister(Animator* a) { RemoveItem(animators_, a); }
void AnimationSystem::Register(Animation* a) { AddOnce(legacy_, a); }
void AnimationSystem::Unregister(Animation* a) { RemoveItem(legacy_, a); }

int AnimationSystem::StrideAt(float distanceToFocus) const {
  // The larger distance is tested first, or the far stride would catch it too. With the defaults
  // 40 gives 1, 41 gives 2 and 121 gives 4; a stride of zero or less counts as 1.
  if (distanceToFocus > poseRate_.veryFarDistance) return std::max(1, poseRate_.veryFarStride);
  if (distanceToFocus > poseRate_.farDistance) return std::max(1, poseRate_.farStride);
  return 1;
}

void AnimationSystem::Step() {
  const TimeState& time = engine_.time();
  const auto scaled = static_cast<float>(time.gameDelta);
  const auto unscaled = static_cast<float>(time.realDelta);
  const std::optional<Vec3> focus = focus_ ? focus_() : std::nullopt;
  const uint64_t frame = frame_++;
  // Snapshots: events may enable, disable or create animated objects while we walk.
  auto animators = animators_;
  for (auto& r : animators)
    if (Animator* a = r.get(); a && a->isActiveAndEnabled()) {
      // At stride 2, turn 0 poses on even frames and turn 1 on odd ones, which spreads the cost.
      const bool pose =
          !focus || PoseDue(a->poseTurn_, frame, StrideAt(glm::distance(a->transform().position(), *focus)));
      a->Evaluate(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled, pose);
    }
  auto legacy = legacy_;
  for (auto& r : legacy)
    if (Animation* a = r.get(); a && a->isActiveAndEnabled()) a->Evaluate(scaled);
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
  std::erase_if(legacy_, [](const Ref<Animation>& r) { return !r; });
}

}  // namespace mech
