#pragma once
// The third-person character's own health recovery, allowed on endless levels only: the character
// starts there with a recovery of 200 a second, and after each health check that follows damage a
// recovery runs, one step of the controller a frame, for as long as the character may recover, is
// alive and the level is endless. On a normal level the character never heals by itself.
#include "platform/core/runtime.h"

namespace mech {

class ThirdPersonController;

class CharacterRecovery : public Behaviour {
  MECH_COMPONENT(CharacterRecovery, Behaviour)

 public:
  static constexpr float kEndlessRecovery = 200.0f;

  CharacterRecovery() { SetThinks(false); }
  bool recovering() const { return recovering_; }
  // The character's health check after damage: starts a recovery where the rules allow one.
  void AfterHealthCheck();

  static void Bind(TypeBinder<CharacterRecovery>& b);

 protected:
  void Start() override;
  void OnDisable() override { recovering_ = false; }  // its sequence stops with it

 private:
  static bool OnEndlessLevel();
  Sequence Recovery();
  Ref<ThirdPersonController> character_;
  bool recovering_ = false;
};

}  // namespace mech
