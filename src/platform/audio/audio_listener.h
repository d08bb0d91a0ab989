#pragma once
// The ears of the scene, usually on the current camera. The most recently enabled active
// listener is the one heard through; volume and pause apply to every source.
#include "platform/core/component.h"

namespace mech {

class AudioListener : public Behaviour {
  MECH_COMPONENT(AudioListener, Behaviour)

 public:
  AudioListener() { SetThinks(false); }

  static float volume();
  static void SetVolume(float v);
  static bool pause();
  static void SetPause(bool paused);
  static AudioListener* current();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace mech
