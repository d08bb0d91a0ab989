#pragma once
// Effect, pickup and enemy templates of the gameplay scene.
#include "platform/core/prefab.h"

namespace mech::content {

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
