/*
 * Plays a controller's states on the parts below an object. Evaluate is the centre: it advances
 * the clocks of the current state and of a blend's target, fires the clip events passed on the
 * way, finishes or starts a transition, and last hands the weighted clips to the mixer. Setters
 * only store parameter values, which transitions read in a later Evaluate, while Play and
 * CrossFade change the playback at once. Event handlers may call back into any of this, so
 * Evaluate works on copies and checks what changed before it goes on.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/anim/animation_system.h"
#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace mech {

Animator::Animator() { SetThinks(false); }
Animator::Animator(AnimatorControllerPtr controller) : Animator() {
  SetRuntimeAnimatorController(std::move(controller));
}
Animator::~Animator() = default;

ClipMixer& Animator::Mixer() {
  // Built on first use, so an animator that has not posed yet has no mixer; other methods test for
  // null before touching it.
  if (!mixer_) mixer_ = std::make_unique<ClipMixer>(transform());
  return *mixer_;
}

void Animator::SetRuntimeAnimatorController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  // The old bindings belong to the previous controller's clips, so they go before the new default
  // state is entered.
  if (mixer_) mixer_->ClearBindings();
  ResetToDefaults();
}

void Animator::ResetToDefaults() {
  // Parameters set by hand are lost here as well. Without a controller the state stays -1, which
  // Evaluate and Info take as nothing to play.
  params_.clear();
  next_.reset();
  transitionElapsed_ = transitionDuration_ = 0.0f;
  current_ = {};
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) {
    Param& v = ParamFor(p.name, p.type);
    v.type = p.type;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // A trigger starts unset whatever its defaultBool says.
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
  }
  // A controller without states gives -1 here, which EnterState accepts.
  EnterState(controller_->defaultState(), 0.0f);
}

const Animator::Param* Animator::FindParam(const std::string& name) const {
  for (const auto& [key, value] : params_)
    if (key.size() == name.size() && key == name) return &value;
  return nullptr;
}

Animator::Param* Animator::FindParam(const std::string& name) {
  return const_cast<Param*>(std::as_const(*this).FindParam(name));
}

// The reference points into a vector, so it holds only until another parameter is added. An
// existing entry keeps its type whichever setter asked for it.
Animator::Param& Animator::ParamFor(const std::string& name, AnimatorParameterType typeIfNew) {
  if (Param* p = FindParam(name)) return *p;
  Param& added = params_.emplace_back(name, Param{}).second;
  added.type = typeIfNew;
  return added;
}

void Animator::SetBool(const std::string& name, bool value) { ParamFor(name, AnimatorParameterType::Bool).b = value; }
bool Animator::GetBool(const std::string& name) const {
  const Param* p = FindParam(name);
  return p && p->b;
}
void Animator::SetTrigger(const std::string& name) { ParamFor(name, AnimatorParameterType::Trigger).b = true; }
void Animator::ResetTrigger(const std::string& name) {
  // An unknown name is left alone; resetting does not create the parameter.
  if (Param* p = FindParam(name)) p->b = false;
}
void Animator::SetFloat(const std::string& name, float value) {
  ParamFor(name, AnimatorParameterType::Float).f = value;
}
float Animator::GetFloat(const std::string& name) const {
  const Param* p = FindParam(name);
  return p ? p->f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) { ParamFor(name, AnimatorParameterType::Int).i = value; }
int Animator::GetInteger(const std::string& name) const {
  const Param* p = FindParam(name);
  return p ? p->i : 0;
}

bool Animator::HasState(const std::string& stateName) const {
  return controller_ && controller_->FindState(stateName) >= 0;
}

void Animator::EnterState(int state, float normalizedTime) {
  next_.reset();
  current_.state = state;
  // Normalised time becomes seconds: 0.5 in a two-second state starts at 1.0. A negative index
  // must not reach the controller, which does not check it.
  current_.time = state >= 0 ? normalizedTime * controller_->state(state).length() : 0.0;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
  int index = controller_ ? controller_->FindState(stateName) : -1;
  // An unknown name is logged and leaves the playback as it was.
  if (index < 0) {
    Log::Error("Animator on " + gameObject().name() + ": no state named " + stateName);
    return;
  }
  EnterState(index, normalizedTime);
}

void Animator::CrossFade(const std::string& stateName, float seconds, float normalizedTime) {
  int index = controller_ ? controller_->FindState(stateName) : -1;
  if (index < 0) {
    Log::Error("Animator on " + gameObject().name() + ": no state named " + stateName);
    return;
  }
  // A transition without conditions, so no trigger is consumed. With `seconds` at zero or less it
  // switches at once, as Play does.
  AnimatorTransition t;
  t.destination = stateName;
  t.duration = seconds;
  t.offset = normalizedTime;
  StartTransition(t, index);
}

AnimatorStateInfo Animator::Info(const Playback& p) const {
  AnimatorStateInfo info;
  if (!controller_ || p.state < 0) return info;
  const AnimatorState& s = controller_->state(p.state);
  info.name = s.name;
  info.length = s.motion ? s.motion->length() : 0.0f;
  // Divides by the state's length, which falls back to one second without a clip, and not by
  // info.length, which is then zero. Time is unwrapped: three seconds into a two-second clip reads
  // 1.5.
  info.normalizedTime = static_cast<float>(p.time / s.length());
  info.speed = s.speed;
  info.loop = s.loops();
  return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const { return Info(current_); }
AnimatorStateInfo Animator::GetNextStateInfo() const { return next_ ? Info(*next_) : AnimatorStateInfo{}; }

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  // All conditions must hold, and an empty list passes. A parameter that does not exist fails its
  // condition, even for IfNot.
  for (const auto& c : t.conditions) {
    const Param* found = FindParam(c.parameter);
    if (!found) return false;
    const Param& p = *found;
    float number = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = p.b;
        break;
      case ConditionMode::IfNot:
        ok = !p.b;
        break;
      case ConditionMode::Greater:
        ok = number > c.threshold;
        break;
      case ConditionMode::Less:
        ok = number < c.threshold;
        break;
      case ConditionMode::Equals:
        // The threshold is stored as a float, so it is rounded back to an integer before the
        // comparison.
        ok = p.i == static_cast<int>(std::lround(c.threshold));
        break;
      case ConditionMode::NotEqual:
        ok = p.i != static_cast<int>(std::lround(c.threshold));
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const auto& c : t.conditions)
    if (Param* p = FindParam(c.parameter); p && p->type == AnimatorParameterType::Trigger) p->b = false;
}

void Animator::StartTransition(const AnimatorTransition& t, int destination) {
  // Triggers are used up as the transition starts, also for an instant one; left set, they could
  // fire another transition later. The destination must be a valid index, since it is not checked
  // here.
  ConsumeTriggers(t);
  Playback dest{destination, t.offset * controller_->state(destination).length()};
  if (t.duration <= 0.0f) {
    current_ = dest;
    next_.reset();
    return;
  }
  // Replaces the target of a blend already under way: current_ stays the source and the weight
  // starts again from zero.
  next_ = dest;
  transitionElapsed_ = 0.0f;
  transitionDuration_ = t.duration;
}

namespace {
// Exit times below one are met on every pass of the state; from one up, once reached they stay met.
bool ExitTimeMet(const AnimatorTransition& t, double previous, double current) {
  if (!t.hasExitTime) return true;
  if (t.exitTime >= 1.0f) return current >= t.exitTime;
  // Looks in each pass touched by the step for an exit point in [previous, current). With exit
  // time 0.5, a step from 0.9 to 1.6 misses 0.5 but meets 1.5. The half-open range keeps a point
  // that falls on a step's edge from counting twice.
  for (double pass = std::floor(previous); pass <= std::floor(current); pass += 1.0) {
    double at = pass + t.exitTime;
    if (previous <= at && at < current) return true;
  }
  return false;
}
}  // namespace

bool Animator::TryTransitions(double previousNormalized, double currentNormalized) {
  auto consider = [&](const AnimatorTransition& t, bool fromAny) {
    // Most transitions fail their conditions on most frames: those are checked before the
    // destination is looked up by name.
    if (!ExitTimeMet(t, previousNormalized, currentNormalized) || !ConditionsHold(t)) return false;
    int dest = controller_->FindState(t.destination);
    if (dest < 0) return false;
    // Without this test an any-state transition on a bool that stays true would keep restarting
    // its own destination.
    if (fromAny && dest == current_.state && !t.canTransitionToSelf) return false;
    StartTransition(t, dest);
    return true;
  };
  // Any-state transitions come before the state's own, both in the order they were added, and the
  // first that fits ends the search.
  for (const auto& t : controller_->anyStateTransitions())
    if (consider(t, true)) return true;
  for (const auto& t : controller_->state(current_.state).transitions)
    if (consider(t, false)) return true;
  return false;
}

void Animator::FireEvents(const Playback& p, double from) {
  // The copied pointer keeps the clip alive even if a handler swaps the controller.
  const AnimationClipPtr clip = controller_->state(p.state).motion;
  if (!clip || clip->events().empty()) return;
  std::vector<const ClipEvent*> due;
  clip->EventsBetween(from, p.time, due);
  Ref<Animator> self(this);
  for (const ClipEvent* e : due) {
    gameObject().SendMessage(e->function, e->argument, true);
    // The handler may have destroyed this animator, so `self` is tested before any member is used.
    // Destruction or deactivation drops the remaining events.
    if (!self || !gameObject().activeInHierarchy()) return;
  }
}

void Animator::Evaluate(float seconds, bool pose) {
  if (!controller_ || current_.state < 0) return;
  // Holding the old controller keeps it alive and gives the checks below something to compare
  // with.
  AnimatorControllerPtr controller = controller_;  // an event may swap it
  Ref<Animator> self(this);
  double dt = static_cast<double>(seconds) * speed;

  const double length = controller->state(current_.state).length();
  const double before = current_.time;
  current_.time += dt * controller->state(current_.state).speed;
  const int state = current_.state;
  std::optional<double> nextBefore;
  if (next_) {
    nextBefore = next_->time;
    next_->time += dt * controller->state(next_->state).speed;
    // The blend clock takes the size of the step, so a blend still finishes when speed is
    // negative. It ignores the states' own speeds.
    transitionElapsed_ += static_cast<float>(std::abs(dt));
  }

  // Events may change this animator (Play, a new controller) or end it: re-check after each batch.
  Playback firing = current_;
  // Handlers may rewrite current_ and next_, so events fire from copies of the times just reached.
  std::optional<Playback> firingNext = next_;
  FireEvents(firing, before);
  if (!self || controller_ != controller) return;
  // The target's events are skipped if a handler of the first batch moved to another state.
  if (firingNext && current_.state == state) FireEvents(*firingNext, *nextBefore);
  if (!self || controller_ != controller) return;

  // A changed state or time means a handler called something like Play; its choice then stands for
  // this frame.
  if (current_.state == state && current_.time == firing.time) {
    if (next_ && transitionElapsed_ >= transitionDuration_) {
      // The target keeps the time it gained while blending, so its motion goes on without a jump.
      current_ = *next_;
      next_.reset();
    } else if (!next_) {
      TryTransitions(before / length, current_.time / length);
    }
  }

  // Clocks, events and transitions are done by now, so skipping the pose loses none of them.
  if (!pose) return;
  ClipMixer& mixer = Mixer();
  mixer.Begin();
  const AnimationClipPtr& a = controller_->state(current_.state).motion;
  if (next_) {
    // 0.05 s into a 0.2 s blend gives the target 0.25 and the source 0.75.
    float w = transitionDuration_ > 0.0f ? std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f) : 1.0f;
    mixer.Accumulate(a, current_.time, 1.0f - w);
    mixer.Accumulate(controller_->state(next_->state).motion, next_->time, w);
  } else {
    mixer.Accumulate(a, current_.time, 1.0f);
  }
  mixer.Apply();
}

void Animator::Rebind() {
  if (mixer_) mixer_->ClearBindings();
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  // A mapped part that cannot be found falls through to the usual names; null means neither search
  // found one.
  if (auto it = humanoid.find(bone); it != humanoid.end())
    if (Transform* t = ResolvePart(transform(), it->second)) return t;
  for (const auto& name : DefaultPartNames(bone))
    if (Transform* t = transform().FindDeep(name)) return t;
  return nullptr;
}

void Animator::OnEnable() {
  // The first enabling does not reset, so parameters and states set up before it survive.
  if (wasDisabled_ && !keepAnimatorStateOnDisable) ResetToDefaults();
  gameObject().engine().System<AnimationSystem>().Register(this);
}

void Animator::OnDisable() {
  wasDisabled_ = true;
  if (auto* system = gameObject().engine().FindSystem<AnimationSystem>()) system->Unregister(this);
}

// The bound forms take a name alone: Play starts at the state's beginning and CrossFade blends
// over a fixed 0.25 s.
void Animator::Bind(TypeBinder<Animator>& b) {
  b.Field("speed", &Animator::speed)
      .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
      .Op("SetBool", &Animator::SetBool)
      .Op("SetTrigger", &Animator::SetTrigger)
      .Op("ResetTrigger", &Animator::ResetTrigger)
      .Op("SetFloat", &Animator::SetFloat)
      .Op("SetInteger", &Animator::SetInteger)
      .OpFn<void, std::string>(
          "Play", std::function<void(Animator&, std::string)>([](Animator& a, std::string state) { a.Play(state); }))
      .OpFn<void, std::string>("CrossFade", std::function<void(Animator&, std::string)>(
                                                [](Animator& a, std::string state) { a.CrossFade(state, 0.25f); }))
      .ReadOnly("currentState", [](Animator& a) { return a.GetCurrentStateInfo().name; })
      .ReadOnly("isInTransition", [](Animator& a) { return a.IsInTransition(); });
}

}  // namespace mech
