#pragma once
// The main menu scene's references: every screen the controller switches, the selection camera,
// the canvas, the level cards and their scroll view, the menu's sounds, the coin labels and the
// daily bonus badges. Set in the scene; `Instance` is the model most recently made active.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

namespace mech {

class MainMenuModel : public Behaviour {
  MECH_COMPONENT(MainMenuModel, Behaviour)

 public:
  MainMenuModel() { SetThinks(false); }
  static inline Ref<MainMenuModel> Instance;

  Ref<GameObject> UIMainMenu;
  Ref<GameObject> UIPlayerSelection;
  Ref<GameObject> UIModeSelection;
  Ref<GameObject> UILevelSelection;
  Ref<GameObject> UILevelSelectionUntoldMode;
  Ref<GameObject> UILoadingScreen;
  Ref<GameObject> UIConsent;
  Ref<GameObject> DailyRewardPanel;
  Ref<Camera> CharacterSelectionCamera;
  Ref<Canvas> mainCanvas;
  std::vector<Ref<Button>> levelCards;  // card i = level i of mode 0
  Ref<ScrollRect> levelSelectionRect;
  Ref<AudioSource> ButtonClick;
  AudioClipPtr WhooshFX;  // sound of screen motions
  Ref<Text> coinText, SelectionScreenCoinText;
  std::vector<Ref<Image>> DailyRewardTimerImage;  // by bonus index
  std::vector<Ref<Text>> DailyRewardTimerText;    // by bonus index
  Ref<Text> currentTimerText;

  void OnEnable() override { Instance = Ref<MainMenuModel>(this); }
  static void Bind(TypeBinder<MainMenuModel>& b);
};

}  // namespace mech
