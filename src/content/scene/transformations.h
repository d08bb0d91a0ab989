#pragma once
// Which forms each robot can turn into, and the transformation objects that play those changes.
#include <vector>

#include "foundation/game_types.h"
#include "platform/core/math.h"

namespace mech {
class Engine;
class PlayerController;
}  // namespace mech

namespace mech::content {

// One change a robot offers: from a form into another, how long it takes and where the new form
// is placed relative to the old one.
struct FormChange {
  PlayerType from = PlayerType::Robot;
  PlayerType to = PlayerType::Car;
  float duration = 3.0f;
  Vec3 offset{0.0f};
};

// The changes robot `playerIndex` offers, in the order its forms list them.
std::vector<FormChange> FormChangesOf(int playerIndex);

// For every change robot `playerIndex` offers, an inactive transformation object (the animated
// change with its camera, sparks and sound) and the group on the `from` form that names it.
// `forms` holds that robot's form controllers; a form it lacks is skipped.
void BuildTransformations(Engine& engine, int playerIndex, const std::vector<PlayerController*>& forms);

}  // namespace mech::content
