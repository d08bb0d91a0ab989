#pragma once
// What every vehicle enemy checks before it moves: there must be a level running, a form being
// played and a player still alive. The form's controller is what the vehicle chases.
#include "platform/core/math.h"

namespace mech {

class NavMeshAgent;
class PlayerController;

namespace vehicles {
// The current form, or null when a vehicle has nothing to do this frame.
PlayerController* ChaseTarget();
// Sends the agent after `target` and holds it once the target is within its stopping distance as
// the crow flies: a path through the streets may not end where the player stands (on a kerb, a
// car), and an agent that never sees its path's end would otherwise drive right up to it.
void Chase(NavMeshAgent& agent, const Vec3& target);
// Vehicles hold their fire while a cutscene runs: the player cannot answer it then.
bool MayFire();
}  // namespace vehicles

}  // namespace mech
