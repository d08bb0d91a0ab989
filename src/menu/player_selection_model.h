#pragma once
// The robot selection screen's scene objects and the forms' stat tables, set in the scene. The two
// static indices are the form and the skin shown, shared for the whole run across scenes.
#include <vector>

#include "menu/features.h"
#include "platform/core/runtime.h"
#include "platform/ui/ui.h"

namespace mech {

class PlayerSelectionModel : public Behaviour {
  MECH_COMPONENT(PlayerSelectionModel, Behaviour)

 public:
  PlayerSelectionModel() { SetThinks(false); }

  Ref<GameObject> SelectBtn, NextBtn, BuyBtn;
  Ref<Image> healthImg, powerImg, rangeImg, damageImg;
  Ref<Text> price_txt;
  std::vector<Ref<GameObject>> players;  // the model of each form, by form index
  Features RobotFeatures, CarFeatures, DogFeatures, JetFeatures;
  static inline int currentPlayerIndex = 0;
  static inline int currentTextureIndex = 0;
  int NumberOfTransformObjects = 4;
  Ref<GameObject> TutorialWindow;
  Ref<GameObject> RobotPointer, CarPointer, JetPointer, DogPointer;
  Ref<GameObject> RobotBtn, CarBtn, JetBtn, DogBtn;
  Ref<GameObject> leftSideParent, rightSideParent;

  // The stat table of form `index` (0 robot, 1 car, 2 jet, 3 animal); none outside 0-3.
  const Features* FeaturesOf(int index) const;

  static void Bind(TypeBinder<PlayerSelectionModel>& b);
};

}  // namespace mech
