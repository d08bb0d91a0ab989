/*
 * Builds the state graph that animators run, through calls that return a reference for further
 * chaining. States and parameters are kept unique by name, and transitions hold their destination
 * as a name that is not checked here. FindState turns names into the indices used elsewhere, and a
 * wrong name in a building call is logged while the build goes on.
 */
#include "platform/anim/animator_controller.h"

#include "platform/core/log.h"

namespace mech {

// Each condition call appends, so several on one transition add up and all must hold for it to
// fire.
AnimatorTransition& AnimatorTransition::If(std::string p) {
  conditions.push_back({ConditionMode::If, std::move(p), 0.0f});
  return *this;
}
AnimatorTransition& AnimatorTransition::IfNot(std::string p) {
  conditions.push_back({ConditionMode::IfNot, std::move(p), 0.0f});
  return *this;
}
AnimatorTransition& AnimatorTransition::Greater(std::string p, float v) {
  conditions.push_back({ConditionMode::Greater, std::move(p), v});
  return *this;
}
AnimatorTransition& AnimatorTransition::Less(std::string p, float v) {
  conditions.push_back({ConditionMode::Less, std::move(p), v});
  return *this;
}
AnimatorTransition& AnimatorTransition::Equals(std::string p, int v) {
  // The value travels as a float, which holds whole numbers exactly up to 16,777,216.
  conditions.push_back({ConditionMode::Equals, std::move(p), static_cast<float>(v)});
  return *this;
}
AnimatorTransition& AnimatorTransition::NotEqual(std::string p, int v) {
  conditions.push_back({ConditionMode::NotEqual, std::move(p), static_cast<float>(v)});
  return *this;
}
AnimatorTransition& AnimatorTransition::ExitTime(float t) {
  // The time counts only with this flag set; without it the transition may leave at any moment.
  hasExitTime = true;
  exitTime = t;
  return *this;
}
AnimatorTransition& AnimatorTransition::Duration(float s) {
  duration = s;
  return *this;
}
AnimatorTransition& AnimatorTransition::Offset(float t) {
  offset = t;
  return *this;
}
AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
  canTransitionToSelf = allowed;
  return *this;
}

// A repeated name replaces the earlier entry in its place, type and default included, so a name
// appears once in the list.
static void AddParameter(std::vector<AnimatorParameter>& list, AnimatorParameter p) {
  for (auto& existing : list)
    if (existing.name == p.name) {
      existing = std::move(p);
      return;
    }
  list.push_back(std::move(p));
}

AnimatorController& AnimatorController::AddBool(std::string name, bool v) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
  p.defaultBool = v;
  AddParameter(parameters_, std::move(p));
  return *this;
}
AnimatorController& AnimatorController::AddTrigger(std::string name) {
  AddParameter(parameters_, {std::move(name), AnimatorParameterType::Trigger});
  return *this;
}
AnimatorController& AnimatorController::AddFloat(std::string name, float v) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
  p.defaultFloat = v;
  AddParameter(parameters_, std::move(p));
  return *this;
}
AnimatorController& AnimatorController::AddInt(std::string name, int v) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
  p.defaultInt = v;
  AddParameter(parameters_, std::move(p));
  return *this;
}

AnimatorState& AnimatorController::AddState(std::string name, AnimationClipPtr motion, float speed) {
  // The new clip and speed are dropped and the caller goes on with the first state. FindState also
  // matches by the part after the last dot, so "Base Layer.Death" counts as a repeat of "Death".
  if (int existing = FindState(name); existing >= 0) {
    Log::Error("AnimatorController " + name_ + ": state " + name + " added twice; the first one is kept");
    return states_[static_cast<size_t>(existing)];
  }
  // A deque does not move its elements on push_back, which keeps references handed out earlier
  // valid.
  states_.push_back({std::move(name), std::move(motion), speed, {}});
  return states_.back();
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from, std::string to) {
  int index = FindState(from);
  if (index < 0) {
    // The caller still gets a real transition to chain on, but it can now fire from other states
    // too.
    Log::Error("AnimatorController " + name_ + ": no state " + from + " to leave; the transition goes from any state");
    return AddAnyStateTransition(std::move(to));
  }
  auto& list = states_[static_cast<size_t>(index)].transitions;
  AnimatorTransition t;
  // The destination may be a state that is added later, as it is looked up when the transition is
  // tried.
  t.destination = std::move(to);
  list.push_back(std::move(t));
  return list.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) {
  AnimatorTransition t;
  t.destination = std::move(to);
  anyState_.push_back(std::move(t));
  return anyState_.back();
}

void AnimatorController::SetDefaultState(const std::string& name) {
  int index = FindState(name);
  if (index < 0)
    Log::Error("AnimatorController " + name_ + ": no state " + name);
  else
    defaultState_ = index;
}

int AnimatorController::FindState(const std::string& name) const {
  // The whole name is tried first, so a state whose own name has a dot is still found. After that
  // only the text behind the last dot is left, which has no dot, so the recursion ends after one
  // step.
  for (size_t i = 0; i < states_.size(); i++)
    if (states_[i].name == name) return static_cast<int>(i);
  // Names written with their layer, "Base Layer.Death", mean the same state.
  if (auto dot = name.rfind('.'); dot != std::string::npos) return FindState(name.substr(dot + 1));
  return -1;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

// A clip shared by several states appears once for each of them.
std::vector<AnimationClipPtr> AnimatorController::clips() const {
  std::vector<AnimationClipPtr> out;
  for (const auto& s : states_)
    if (s.motion) out.push_back(s.motion);
  return out;
}

}  // namespace mech
