#pragma once
// What every vehicle enemy checks before it moves: there must be a level running, a form being
// played and a player still alive. The form's controller is what the vehicle chases.
namespace mech {

class PlayerController;

namespace vehicles {
// The current form, or null when a vehicle has nothing to do this frame.
PlayerController* ChaseTarget();
}  // namespace vehicles

}  // namespace mech
