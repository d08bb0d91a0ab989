#pragma once
// The main menu's living background: a cycle of animated objects, one shown at a time for the
// length of its animation, round and round from the moment the object becomes active. The step
// to the next entry is a delayed call owned by this component: it outlives a deactivation, not a
// destruction (a scene load).
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/runtime.h"

namespace mech {

// One entry of the cycle: the object shown, and the clip whose length it stays for.
class AnimationTransition : public Behaviour {
  MECH_COMPONENT(AnimationTransition, Behaviour)

 public:
  AnimationTransition() { SetThinks(false); }
  AnimationClipPtr animationClip;
  Ref<GameObject> animatingObject;
  float length() const { return animationClip ? animationClip->length() : 0.0f; }
  static void Bind(TypeBinder<AnimationTransition>& b);
};

class MainMenuCutscene : public Behaviour {
  MECH_COMPONENT(MainMenuCutscene, Behaviour)

 public:
  // An entry shorter than this stays this long, so that a clip of no length cannot spin the cycle
  // within one frame.
  static constexpr float kShortestEntry = 0.1f;
  MainMenuCutscene() { SetThinks(false); }
  std::vector<Ref<AnimationTransition>> animationTransition;
  int currentIndex() const { return currentIndex_; }

  void OnEnable() override;
  static void Bind(TypeBinder<MainMenuCutscene>& b);

 private:
  void Show(int index);
  int currentIndex_ = 0;
};

}  // namespace mech
