#pragma once
// Runs an AnimatorController on the parts of its object's model. Parameters live here, per
// animator; the controller is a shared asset. The AnimationSystem advances every enabled
// animator after Update, on game time unless updateMode says unscaled.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/clip_mixer.h"
#include "platform/anim/humanoid.h"
#include "platform/core/component.h"

namespace mech {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0.0f;  // whole passes plus the fraction of this one
  float length = 0.0f;          // seconds of the state's clip
  float speed = 1.0f;
  bool loop = false;
  bool IsName(const std::string& n) const {
    return name == n || (n.size() > name.size() && n.compare(n.size() - name.size(), name.size(), name) == 0 &&
                         n[n.size() - name.size() - 1] == '.');
  }
};

class Animator : public Behaviour {
  MECH_COMPONENT(Animator, Behaviour)

 public:
  Animator();
  explicit Animator(AnimatorControllerPtr controller);
  ~Animator() override;

  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  HumanoidMap humanoid;
  // An animator whose object is switched off starts over from its default state and parameter
  // values when it comes back (a pooled soldier returns standing), unless this is set.
  bool keepAnimatorStateOnDisable = false;

  const AnimatorControllerPtr& runtimeAnimatorController() const { return controller_; }
  // A new controller starts from its own default state and parameter values; nothing of the
  // old one's state, parameters or pending triggers is kept.
  void SetRuntimeAnimatorController(AnimatorControllerPtr controller);

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  bool HasParameter(const std::string& name) const { return FindParam(name) != nullptr; }

  // Jumps to a state at once (no blend), ending any transition in progress.
  void Play(const std::string& stateName, float normalizedTime = 0.0f);
  // Blends from the current state into another over `seconds`.
  void CrossFade(const std::string& stateName, float seconds, float normalizedTime = 0.0f);
  bool HasState(const std::string& stateName) const;

  bool IsInTransition() const { return next_.has_value(); }
  // During a transition the current state is the one being left; the next one is the target.
  AnimatorStateInfo GetCurrentStateInfo() const;
  AnimatorStateInfo GetNextStateInfo() const;  // empty name when not in a transition

  // The part that plays a humanoid bone: the model's map first, then the usual part names.
  Transform* GetBoneTransform(HumanBodyBones bone) const;

  // Advances by `seconds` (before this animator's own speed): times, events, transitions, and the
  // pose of the parts unless `pose` is false (far from the player, where the system poses it on
  // some frames only).
  void Evaluate(float seconds, bool pose = true);
  // Re-reads the parts the clips animate (after parts were added or replaced).
  void Rebind();

  void OnEnable() override;
  void OnDisable() override;

  static void Bind(TypeBinder<Animator>& b);

 private:
  friend class AnimationSystem;
  static constexpr uint64_t kNoTurn = ~0ull;
  uint64_t poseTurn_ = kNoTurn;  // its place in the animation system's turns
  struct Param {
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct Playback {
    int state = -1;
    double time = 0.0;  // seconds into the state's clip, unwrapped
  };
  void ResetToDefaults();
  void EnterState(int state, float normalizedTime);
  void StartTransition(const AnimatorTransition& t, int destination);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  bool TryTransitions(double previousNormalized, double currentNormalized);
  AnimatorStateInfo Info(const Playback& p) const;
  void FireEvents(const Playback& p, double from);
  Param& ParamFor(const std::string& name, AnimatorParameterType typeIfNew);
  const Param* FindParam(const std::string& name) const;
  Param* FindParam(const std::string& name);
  ClipMixer& Mixer();

  AnimatorControllerPtr controller_;
  // A handful per animator, read by name by every transition's conditions each frame: a short
  // list searched in order costs less than a tree of string comparisons.
  std::vector<std::pair<std::string, Param>> params_;
  Playback current_;
  std::optional<Playback> next_;
  float transitionElapsed_ = 0.0f;
  float transitionDuration_ = 0.0f;
  bool wasDisabled_ = false;
  std::unique_ptr<ClipMixer> mixer_;
};

}  // namespace mech
