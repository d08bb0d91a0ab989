#pragma once
// A small proving ground for the movement kits: ground, a few blocks to walk round, jump on and
// fly past, one form with its controller and camera, a light. For screenshots, automation scripts
// and trying out the tuning; the gameplay scene builds its own forms.
#include <functional>

namespace mech {
class Engine;
class GameObject;
}  // namespace mech

namespace mech::kits {

// The forms, numbered as the game numbers them.
enum TestForm : int { kTestRobot = 0, kTestCar = 1, kTestJet = 2, kTestAnimal = 3 };

// Gives the form its looks; when unset, plain blocks stand in. It runs on the form's root while
// it is still inactive (car wheels go in children named WheelFrontLeft, ... for them to turn).
using FormDresser = std::function<void(GameObject& form, int form_kind)>;

// Builds the scene into `engine` and returns the form's object: "Player" at the root, tagged
// "Player". The camera object is "Main Camera" (tagged "MainCamera", with the audio listener).
GameObject& BuildControllerTestScene(Engine& engine, int form, const FormDresser& dress = {});

// Registers the test scene of each form at build indices firstIndex + form (robot, car, jet,
// animal), named "KitsTestRobot", "KitsTestCar", "KitsTestJet", "KitsTestAnimal".
// `furnish` runs after each scene is built (the game's HUD for the ground), with the form's number.
void RegisterControllerTestScenes(int firstIndex, FormDresser dress = {},
                                  std::function<void(Engine&, int form)> furnish = {});

}  // namespace mech::kits
