/*
 * Maps form indices to their stat tables and binds the screen's scene objects by name. The tables
 * are separate named members, so FeaturesOf is the one place that ties an index to a table, and
 * the controller goes through it for both stat bars and prices.
 */
#include "menu/player_selection_model.h"

#include "platform/core/binding_json.h"

namespace mech {

// The order is robot, car, jet, dog, which differs from the members' declaration order, where dog
// comes before jet. The result points into this component, so it is valid only as long as the
// component lives. An index outside 0-3 gives null, which callers must test for.
const Features* PlayerSelectionModel::FeaturesOf(int index) const {
  switch (index) {
    case 0:
      return &RobotFeatures;
    case 1:
      return &CarFeatures;
    case 2:
      return &JetFeatures;
    case 3:
      return &DogFeatures;
    default:
      return nullptr;
  }
}

void PlayerSelectionModel::Bind(TypeBinder<PlayerSelectionModel>& b) {
  // The two indices are static and have no member pointer, so they are bound through accessors
  // that ignore the instance they are given. Setting one changes it for every holder and redraws
  // nothing: the controller's PlayerShifting or Handler must follow.
  b.Field("SelectBtn", &PlayerSelectionModel::SelectBtn)
      .Field("NextBtn", &PlayerSelectionModel::NextBtn)
      .Field("BuyBtn", &PlayerSelectionModel::BuyBtn)
      .Field("healthImg", &PlayerSelectionModel::healthImg)
      .Field("powerImg", &PlayerSelectionModel::powerImg)
      .Field("rangeImg", &PlayerSelectionModel::rangeImg)
      .Field("damageImg", &PlayerSelectionModel::damageImg)
      .Field("price_txt", &PlayerSelectionModel::price_txt)
      .Field("players", &PlayerSelectionModel::players)
      .Field("RobotFeatures", &PlayerSelectionModel::RobotFeatures)
      .Field("CarFeatures", &PlayerSelectionModel::CarFeatures)
      .Field("DogFeatures", &PlayerSelectionModel::DogFeatures)
      .Field("JetFeatures", &PlayerSelectionModel::JetFeatures)
      .Property(
          "currentPlayerIndex", [](PlayerSelectionModel&) { return currentPlayerIndex; },
          [](PlayerSelectionModel&, int v) { currentPlayerIndex = v; })
      .Property(
          "currentTextureIndex", [](PlayerSelectionModel&) { return currentTextureIndex; },
          [](PlayerSelectionModel&, int v) { currentTextureIndex = v; })
      .Field("NumberOfTransformObjects", &PlayerSelectionModel::NumberOfTransformObjects)
      .Field("TutorialWindow", &PlayerSelectionModel::TutorialWindow)
      .Field("RobotPointer", &PlayerSelectionModel::RobotPointer)
      .Field("CarPointer", &PlayerSelectionModel::CarPointer)
      .Field("JetPointer", &PlayerSelectionModel::JetPointer)
      .Field("DogPointer", &PlayerSelectionModel::DogPointer)
      .Field("RobotBtn", &PlayerSelectionModel::RobotBtn)
      .Field("CarBtn", &PlayerSelectionModel::CarBtn)
      .Field("JetBtn", &PlayerSelectionModel::JetBtn)
      .Field("DogBtn", &PlayerSelectionModel::DogBtn)
      .Field("leftSideParent", &PlayerSelectionModel::leftSideParent)
      .Field("rightSideParent", &PlayerSelectionModel::rightSideParent);
}

}  // namespace mech
