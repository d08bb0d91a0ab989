#pragma once
// Effect, pickup and enemy templates of the gameplay scene.
#include <memory>

#include "platform/core/math.h"
#include "platform/core/prefab.h"

namespace mech {
class AnimatorController;
using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;
class GameObject;
class ParticleSystem;
class Patrol;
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

// What one shot of an enemy rifle is: a tracer particle that hurts what it strikes.
struct RifleRound {
  float spread = 2.5f;  // cone half-angle, degrees
  float speed = 80.0f;
  float lifetime = 1.8f;  // reaches past the 125 units of a roof soldier
  float size = 0.16f;
  Vec4 startColor{1.0f, 0.9f, 0.45f, 1.0f};
  Vec4 endColor{1.0f, 0.75f, 0.3f, 0.8f};
  int maxParticles = 32;
  float radiusScale = 0.6f;
  int damage = 6;
  bool sparks = true;  // sparks where it strikes a player form
  bool glow = true;    // the flash at the muzzle
};
// How big a walking enemy is and how it turns: its capsule and its navigation agent.
struct WalkerSize {
  float radius, height, angularSpeed, acceleration;
};
// The body of an enemy on foot (a soldier, a robot boss): capsule, kinematic body, navigation
// agent, animator and a voice (a clip of the clip library), and the Patrol that drives them.
Patrol& WalkerBody(GameObject& root, const WalkerSize& size, AnimatorControllerPtr controller, const char* voice);
// The gun's "MuzzleFlash" child: the rounds it fires (GunScript plays it once per shot).
GameObject& BuildMuzzleFlash(GameObject& gun, const RifleRound& round);

}  // namespace mech::content
