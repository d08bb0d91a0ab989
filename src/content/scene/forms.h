#pragma once
// The form objects of the playable robots: robot, car, jet and animal, each with its movement
// controller, its PlayerController, its damage receiver and its weapons.
#include "foundation/game_types.h"

namespace mech {
class Camera;
class GameObject;
class Engine;
}  // namespace mech

namespace mech::content {

// Builds one form, inactive, at the origin. `robotCamera` is the third-person rig's camera, the
// main camera of the walking forms.
GameObject& BuildForm(Engine& engine, PlayerType type, int playerIndex, Camera* robotCamera);

}  // namespace mech::content
