#pragma once
// The gameplay controller's reach into the forms' camera rigs, whichever rig an object carries.
#include <string>

namespace mech {
class GameObject;
class Transform;
}  // namespace mech

namespace mech::rigs {

void SetTarget(GameObject* rig, Transform* target);
void SetCameraState(GameObject* rig, const std::string& state);

}  // namespace mech::rigs
