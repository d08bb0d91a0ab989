#pragma once
// The game's additions inside the forms' movement controllers: the cutscene freeze, the jet's
// altitude limits, the robot's main camera, and the damage path into the gameplay controller.
namespace mech {
class GameObject;
}

namespace mech::controller_hooks {

// Installs the hooks on every controller of a form object; called when the scene builds a form.
void Install(GameObject& form);

}  // namespace mech::controller_hooks
