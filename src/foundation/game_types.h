#pragma once
// Types shared by every subsystem of the game.
#include "platform/core/binding.h"

namespace mech {

// The four forms of a player character.
enum class PlayerType { Robot = 0, Car = 1, Flying = 2, Animal = 3 };
// What a level counts: kills or checkpoints.
enum class TargetType { Enemy = 0, Checkpoint = 1 };
// The boss wave a level ends with.
enum class BigBossType { Random = 0, GreenRobot = 1, YellowRobot = 2, Helicopter = 3, Tank = 4 };
// Side of the screen for the big banner.
enum class BigBannerPosition { Left = 0, Right = 1 };

}  // namespace mech

MECH_ENUM_NAMES(mech::PlayerType, "Robot", "Car", "Flying", "Animal")
MECH_ENUM_NAMES(mech::TargetType, "Enemy", "Checkpoint")
MECH_ENUM_NAMES(mech::BigBossType, "Random", "GreenRobot", "YellowRobot", "Helicopter", "Tank")
MECH_ENUM_NAMES(mech::BigBannerPosition, "Left", "Right")
