#pragma once
// The game's additions inside the weapon system and the enemy AI kit: how projectiles hurt foot
// soldiers (at most one each), enemies of the AI kit and the player; how health pools report
// deaths and the jet's damage; the homing missile's last-enemy rule; the launchers' camera.
namespace mech {
class Engine;
}

namespace mech::weapon_hooks {

// Installs the hooks in `engine`; idempotent. The gameplay scene calls it when it is built.
void Install(Engine& engine);
// Marks a projectile as having hurt a soldier already.
inline constexpr unsigned kHurtSoldier = 1u;

}  // namespace mech::weapon_hooks
