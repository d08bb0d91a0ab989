#pragma once
// The props of a level's end: the final shot's bullet with its camera and clip, the launch point
// it leaves from, and the celebration stage with its dancing robots, their cameras and the ground
// slam they end on.
#include "platform/core/prefab.h"

namespace mech {
class Engine;
class GameplayController;
class GameplayModel;
}  // namespace mech

namespace mech::content {

// The bullet: Bullet and Animation on the root (the clip "BulletCamModified_Final"), the mesh,
// trail and shell-part effects as children, and the camera on a pivot the clip swings about it.
Prefab LastBulletPrefab();

// The stage far above the streets where one of the dancing robots celebrates a won level; fills
// the model's DancingRobots, FinalGroundSlamParticle and lastBulletTemplate, and the controller's
// currentBulletSpawn.
void BuildLevelEndStage(Engine& engine, GameplayModel& model, GameplayController& controller);

}  // namespace mech::content
