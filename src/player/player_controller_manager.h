#pragma once
// The jet form's input: keys and axes turned into flight-controller commands every frame.
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"

namespace mech {

class FlightController;

class PlayerControllerManager : public Behaviour {
  MECH_COMPONENT(PlayerControllerManager, Behaviour)

 public:
  bool Active = true;
  bool SimpleControl = true;

  void Awake() override;
  void Update() override;
  static void Bind(TypeBinder<PlayerControllerManager>& b);

 private:
  void TweenFieldOfView(float end);
  Ref<FlightController> flight_;
  Ref<AudioSource> jetSource_;
};

}  // namespace mech
