#pragma once
// Ready-made clips for the procedural models: limbs swing about their joints, so the builders
// only rotate (and, for the chain, scale) parts and never fight a model's own part positions.
// Angles follow the world convention: a negative X rotation swings a hanging limb forward.
#include <string>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"

namespace mech {

struct HumanoidParts {
  std::string leftLeg = "LeftLeg";
  std::string rightLeg = "RightLeg";
  std::string leftArm = "LeftArm";
  std::string rightArm = "RightArm";
  std::string torso = "Torso";
  std::string head = "Head";
  // What tips over in a fall: the pivot that carries the whole figure, never the animated object
  // itself, whose turning belongs to gameplay.
  std::string body = "Hips";
  float hipHeight = 0.86f;  // how far the body pivot rests above the feet; a fall lowers it to the ground
};

namespace clip_library {

AnimationClipPtr Idle(const HumanoidParts& parts = {}, float period = 2.0f);
AnimationClipPtr Walk(const HumanoidParts& parts = {}, float period = 1.0f, float swingDegrees = 30.0f);
AnimationClipPtr Run(const HumanoidParts& parts = {}, float period = 0.6f, float swingDegrees = 55.0f);
AnimationClipPtr Shoot(const HumanoidParts& parts = {}, float period = 0.3f);
AnimationClipPtr Reload(const HumanoidParts& parts = {}, float length = 1.5f);
AnimationClipPtr Die(const HumanoidParts& parts = {}, float length = 1.0f);
AnimationClipPtr Dance(const HumanoidParts& parts = {}, float period = 1.0f);
AnimationClipPtr Throw(const HumanoidParts& parts = {}, float length = 0.6f);
AnimationClipPtr Pull(const HumanoidParts& parts = {}, float length = 0.5f);
// A chain shooting out along its part's +Z and coming back.
AnimationClipPtr Chain(const std::string& chainPart = "Chain", float length = 1.0f,
                       const std::string& name = "ChainAnimation");

// States "Idle" (default), "Walk", "Run", "Shoot", "Reload", "Death"; bools "Walk", "Run", "Shoot",
// "Reload" and the trigger "Die". Death is also reached by Play("Death").
AnimatorControllerPtr HumanoidController(const HumanoidParts& parts = {}, const std::string& name = "Humanoid");

}  // namespace clip_library
}  // namespace mech
