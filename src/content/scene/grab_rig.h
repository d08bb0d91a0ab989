#pragma once
// What the robot forms need to grab cars and chain soldiers: the hold point over the head, the
// centre of the car search, the point a chained soldier is pulled to, the chain itself with its
// "ChainAnimation" clip, the arm movements of both, and the pulled soldier's animations.
namespace mech {
class GameObject;
class PlayerController;
}  // namespace mech

namespace mech::content {

void AddGrabRig(GameObject& form, PlayerController& pc);

}  // namespace mech::content
