#pragma once
// The game's models: visual hierarchies built from the art kit's parts, with no gameplay
// components, so that the scene decides what each one does. Every model faces +Z, stands on
// its root's origin (pickups: centred on it) and names the parts that clips and controllers
// move:
//   humanoids (robot, soldier, civilian): "Hips", "Spine", "Torso", "Head", "LeftArm",
//     "RightArm", "LeftForearm", "RightForearm", "LeftLeg", "RightLeg" (the clip library's
//     default part names, and a "Spine" above the torso for aiming);
//   cars: "WheelFL", "WheelFR", "WheelRL", "WheelRR" (hubs that spin about X);
//   the animal: "Body", "Head", "LegFL", "LegFR", "LegRL", "LegRR", "Tail";
//   the tank: "Turret" (turns about Y) with "Barrel" (pitches about X) and "Muzzle";
//   the helicopter: "Rotor" and "TailRotor" (spun by a PartSpinner), "Muzzle";
//   the jet: "EngineGlow" (emissive), "Muzzle";
//   robot: "LeftCannon"/"RightCannon" with "LeftMuzzle"/"RightMuzzle" at their ends.
// Skinned models read slots 0 primary, 1 secondary, 2 accent and 3 emissive from the skin on
// their root (see ApplySkin), so that a shop choice recolours a whole form in one call.
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace mech {
class GameObject;
}

namespace mech::content::models {

struct Skin {
  Vec4 primary{1.0f};
  Vec4 secondary{0.5f, 0.5f, 0.5f, 1.0f};
  Vec4 accent{1.0f, 0.8f, 0.2f, 1.0f};
  Vec4 emissive{0.3f, 0.9f, 1.0f, 1.0f};
};

inline constexpr int kSkinsPerForm = 7;
// Seven skins of a form (0 robot, 1 car, 2 jet, 3 animal, as PlayerType); other numbers get the
// robot's.
const std::vector<Skin>& FormSkins(int form);
// The skin as the four materials its slots read.
std::vector<MaterialPtr> SkinMaterials(const Skin& skin);
// The seven skins of a form as material lists, starting from skin `first` (a robot's own look
// comes first, so skin choice 0 leaves every robot as it was built).
std::vector<std::vector<MaterialPtr>> SkinChoices(int form, int first);
// Puts (or swaps) the skin on a model root.
void ApplySkin(GameObject& root, const Skin& skin);

// The player's forms.
void BuildRobotModel(GameObject& root, const Skin& skin);   // about 2.5 tall
void BuildCarModel(GameObject& root, const Skin& skin);     // about 2 x 1.2 x 4.3
void BuildJetModel(GameObject& root, const Skin& skin);     // about 6 wide, 8 long
void BuildAnimalModel(GameObject& root, const Skin& skin);  // a robot bull, about 2.2 tall, 3 long

// The enemies and the street.
void BuildSoldierModel(GameObject& root, bool ranged);  // about 1.8 tall; rifle when ranged, baton when not
void BuildTankModel(GameObject& root);
void BuildHelicopterModel(GameObject& root);  // hovering rotor spun by PartSpinner
void BuildTrafficCarModel(GameObject& root, const Vec4& colour);
void BuildCivilianModel(GameObject& root, int variant = 0);
void BuildPoliceCarModel(GameObject& root);  // light bar "LightBar" blinking red and blue
void BuildPolicemanModel(GameObject& root);  // a soldier's build in uniform, pistol in the right hand
// The fighting robots that end a level: 0 green, 1 yellow; the mech's joints, heavier armour.
void BuildBossRobotModel(GameObject& root, int variant);
// A canopy on cords over the origin, where the harness hangs.
void BuildParachuteModel(GameObject& root, const Vec4& colour);

// Pickups. The coin and the health cross are centred on the origin (the caller spins them); the
// checkpoint beacon stands on it.
void BuildCoinModel(GameObject& root);
void BuildHealthPickupModel(GameObject& root);
void BuildCheckpointModel(GameObject& root);

}  // namespace mech::content::models
