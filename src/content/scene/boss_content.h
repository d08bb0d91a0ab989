#pragma once
// Everything the boss waves bring into the gameplay scene: the vehicle, policeman and robot boss
// templates, the parachute drop, the robot bosses' cutscene sets, and the cutscene frame (ribbons
// and caption).
#include "platform/core/prefab.h"

namespace mech {
class Engine;
class GameObject;
class GameplayModel;
class Transform;
}  // namespace mech

namespace mech::content {

Prefab TankPrefab();
Prefab HelicopterPrefab();
Prefab PoliceCarPrefab();
Prefab PolicemanPrefab();
Prefab BossRobotPrefab(int variant);  // 0 green, 1 yellow
Prefab AerialExplosionPrefab(float size = 1.0f);

// The cutscene frame: the CutsceneUI object with its two ribbons and the caption.
GameObject& BuildCutsceneFrame(Engine& engine);
// The boss waves of a level: the templates into the model, the parachute drop, and EnemyBoss with
// the two robot bosses standing at their spots (two spawn points, in boss order).
void BuildBossEncounter(Engine& engine, GameplayModel& model, Transform* greenSpot, Transform* yellowSpot);

}  // namespace mech::content
