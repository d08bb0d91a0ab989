#pragma once
// Pushing the level's one health value into a form's own health holders.
namespace mech {
class GameObject;
class PlayerVitals;
}  // namespace mech

namespace mech::form_health {

void Push(PlayerVitals& vitals, GameObject& form);
// The flight controller that became active last starts regenerating (endless levels).
void ArmFlightRegeneration();

}  // namespace mech::form_health
