#pragma once
// Effect, pickup and enemy templates of the gameplay scene.
#include "platform/core/math.h"
#include "platform/core/prefab.h"

namespace mech {
class GameObject;
class ParticleSystem;
}  // namespace mech

namespace mech::content {

// A one-shot spherical burst of `count` particles fading from `from` to `to`, added to `go`.
ParticleSystem& Burst(GameObject& go, int count, Vec4 from, Vec4 to, float speed, float size, float life);

Prefab SlamImpactPrefab();  // dust ring and sparks where a slam lands
Prefab ExplosionPrefab(float size = 1.0f);
Prefab RollDustPrefab();
Prefab CoinPickupPrefab(int coins = 10);
Prefab CheckpointPickupPrefab();
Prefab HealthPickupPrefab(int amount = 250);
Prefab SoldierPrefab(bool ranged);
Prefab SoldierBodyPrefab(bool ranged);  // the falling body a dead soldier leaves behind
Prefab ShellPrefab();                   // the player's cannon round

}  // namespace mech::content
