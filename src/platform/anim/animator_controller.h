#pragma once
// The state machine asset an Animator runs: states with a clip each, parameters, transitions
// guarded by conditions (and optionally an exit time), and transitions from any state. Built in
// code and shared by every animator that uses it; animators keep their own parameter values.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace mech {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  ConditionMode mode = ConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string destination;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;             // normalised time of the source state
  float duration = 0.1f;             // cross-fade, seconds
  float offset = 0.0f;               // normalised start time in the destination
  bool canTransitionToSelf = false;  // any-state transitions only

  // Conditions on bools and triggers; triggers that a firing transition reads are consumed.
  AnimatorTransition& If(std::string parameter);
  AnimatorTransition& IfNot(std::string parameter);
  AnimatorTransition& Greater(std::string parameter, float threshold);
  AnimatorTransition& Less(std::string parameter, float threshold);
  AnimatorTransition& Equals(std::string parameter, int value);
  AnimatorTransition& NotEqual(std::string parameter, int value);
  AnimatorTransition& ExitTime(float normalizedTime);
  AnimatorTransition& Duration(float seconds);
  AnimatorTransition& Offset(float normalizedTime);
  AnimatorTransition& ToSelf(bool allowed = true);
};

struct AnimatorState {
  std::string name;
  AnimationClipPtr motion;  // may be empty: the state then lasts one second and moves nothing
  float speed = 1.0f;
  std::deque<AnimatorTransition> transitions;

  float length() const { return motion && motion->length() > 0.0f ? motion->length() : 1.0f; }
  bool loops() const { return motion && motion->loop(); }
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}
  static std::shared_ptr<AnimatorController> Create(std::string name) {
    return std::make_shared<AnimatorController>(std::move(name));
  }

  const std::string& name() const { return name_; }

  AnimatorController& AddBool(std::string name, bool defaultValue = false);
  AnimatorController& AddTrigger(std::string name);
  AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
  AnimatorController& AddInt(std::string name, int defaultValue = 0);

  // The first state added is the default one. References stay valid as more are added.
  AnimatorState& AddState(std::string name, AnimationClipPtr motion, float speed = 1.0f);
  AnimatorTransition& AddTransition(const std::string& from, std::string to);
  AnimatorTransition& AddAnyStateTransition(std::string to);
  void SetDefaultState(const std::string& name);

  int FindState(const std::string& name) const;  // -1 when there is none
  const AnimatorState& state(int index) const { return states_[static_cast<size_t>(index)]; }
  int stateCount() const { return static_cast<int>(states_.size()); }
  int defaultState() const { return states_.empty() ? -1 : defaultState_; }
  const std::deque<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const AnimatorParameter* FindParameter(const std::string& name) const;
  // Every clip the states use, for building a legacy player or preloading.
  std::vector<AnimationClipPtr> clips() const;

 private:
  std::string name_;
  std::deque<AnimatorState> states_;
  std::deque<AnimatorTransition> anyState_;
  std::vector<AnimatorParameter> parameters_;
  int defaultState_ = 0;
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

}  // namespace mech
