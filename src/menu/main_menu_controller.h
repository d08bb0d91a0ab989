#pragma once
// The main menu scene's controller and its scene references. This is only the beginning of both:
// so far they carry what the UI motion components read (the whoosh of moving screens). The menu
// flow itself (screens, mode and level choice, loading the gameplay scene) comes with the main
// menu issue, which completes these classes.
#include "foundation/singleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/runtime.h"

namespace mech {

class MainMenuModel : public Behaviour {
  MECH_COMPONENT(MainMenuModel, Behaviour)

 public:
  MainMenuModel() { SetThinks(false); }
  AudioClipPtr WhooshFX;  // sound of screen motions
};

class MainMenuController : public Singleton<MainMenuController> {
  MECH_COMPONENT(MainMenuController, Singleton<MainMenuController>)

 public:
  MainMenuController() { SetThinks(false); }
  Ref<MainMenuModel> mainMenuModel;

  static void Bind(TypeBinder<MainMenuController>& b);
};

}  // namespace mech
