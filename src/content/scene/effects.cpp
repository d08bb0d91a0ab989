#include "content/scene/effects.h"

#include "content/layers.h"
#include "content/models/models.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/runtime.h"
#include "platform/kits/minimap/minimap_marker.h"
#include "platform/kits/weapons/projectile.h"
#include "platform/kits/weapons/projectile_damage.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "world/patrol.h"
#include "world/pickups.h"

namespace mech::content {
namespace {

ParticleSystem& Burst(GameObject& go, int count, Vec4 from, Vec4 to, float speed, float size, float life) {
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.looping = false;
  ps.duration = life;
  ps.rateOverTime = 0.0f;
  ps.bursts.push_back({0.0f, count});
  ps.startColor = from;
  ps.endColor = to;
  ps.startSpeed = speed;
  ps.startSpeedRandom = speed * 0.5f;
  ps.startSize = size;
  ps.startSizeRandom = size * 0.4f;
  ps.startLifetime = life;
  ps.startLifetimeRandom = life * 0.4f;
  ps.shape = ParticleShape::Sphere;
  ps.drag = 1.5f;
  return ps;
}

void Spin(GameObject& go, float degreesPerSecond);

// Turns a pickup about its vertical axis so that it catches the eye.
class Spinner : public Behaviour {
  MECH_COMPONENT(Spinner, Behaviour)

 public:
  float speed = 120.0f;
  void Update() override { transform().Rotate({0.0f, speed * Time::deltaTime(), 0.0f}); }
};

void Spin(GameObject& go, float degreesPerSecond) { go.AddComponent<Spinner>().speed = degreesPerSecond; }

void TriggerPickup(GameObject& root) {
  root.SetLayer(layers::kPickup);
  root.AddComponent<SphereCollider>(1.2f, Vec3(0.0f, 1.0f, 0.0f), true);
}

}  // namespace

Prefab SlamImpactPrefab() {
  return {"SlamImpact", [](GameObject& root) {
            Burst(root, 60, {0.85f, 0.75f, 0.6f, 0.9f}, {0.6f, 0.55f, 0.5f, 0.0f}, 9.0f, 0.9f, 1.1f).gravityModifier = 0.2f;
            GameObject& sparks = root.engine().CreateObject("Sparks", &root.transform());
            auto& s = Burst(sparks, 40, {1.0f, 0.8f, 0.3f, 1.0f}, {1.0f, 0.3f, 0.0f, 0.0f}, 14.0f, 0.25f, 0.6f);
            s.additive = true;
            s.gravityModifier = 1.0f;
            root.AddComponent<AudioSource>(ClipLibrary::Get("slam")).playOnAwake = true;
            root.AddComponent<TimedDestroy>().timeToDestroy = 3.0f;
          }};
}

Prefab ExplosionPrefab(float size) {
  return {"Explosion", [size](GameObject& root) {
            auto& fire = Burst(root, 70, {1.0f, 0.85f, 0.3f, 1.0f}, {0.9f, 0.2f, 0.05f, 0.0f}, 8.0f * size, 1.2f * size, 0.9f);
            fire.additive = true;
            GameObject& smoke = root.engine().CreateObject("Smoke", &root.transform());
            auto& s = Burst(smoke, 40, {0.25f, 0.25f, 0.25f, 0.8f}, {0.2f, 0.2f, 0.2f, 0.0f}, 4.0f * size, 2.0f * size, 2.2f);
            s.gravityModifier = -0.1f;
            root.AddComponent<AudioSource>(ClipLibrary::Get("explosion")).playOnAwake = true;
            root.AddComponent<TimedDestroy>().timeToDestroy = 3.0f;
          }};
}

Prefab RollDustPrefab() {
  return {"RollDust", [](GameObject& root) {
            Burst(root, 25, {0.8f, 0.75f, 0.65f, 0.7f}, {0.8f, 0.75f, 0.65f, 0.0f}, 4.0f, 0.6f, 0.8f);
          }};
}

Prefab CoinPickupPrefab(int coins) {
  return {"CoinPickup", [coins](GameObject& root) {
            GameObject& model = root.engine().CreateObject("Model", &root.transform());
            models::BuildCoinModel(model);
            Spin(model, 140.0f);
            TriggerPickup(root);
            auto& add = root.AddComponent<AddCoins>();
            add.addAmount = coins;
            root.AddComponent<AudioSource>(ClipLibrary::Get("coin")).playOnAwake = false;
            GameObject& party = root.engine().CreateObject("Party", &root.transform());
            auto& ps = Burst(party, 30, {1.0f, 0.9f, 0.2f, 1.0f}, {1.0f, 0.6f, 0.1f, 0.0f}, 6.0f, 0.25f, 0.8f);
            ps.additive = true;
            ps.playOnAwake = false;
            add.party = Ref<GameObject>(&party);
            root.AddComponent<MinimapMarker>().color = {1.0f, 0.85f, 0.1f, 1.0f};
          }};
}

Prefab CheckpointPickupPrefab() {
  return {"CheckpointPickup", [](GameObject& root) {
            GameObject& model = root.engine().CreateObject("Model", &root.transform());
            models::BuildCheckpointModel(model);
            Spin(model, 60.0f);
            TriggerPickup(root);
            auto& add = root.AddComponent<AddCoins>();
            add.addAmount = 20;
            add.isTarget = true;
            root.AddComponent<AudioSource>(ClipLibrary::Get("coin")).playOnAwake = false;
            root.AddComponent<MinimapMarker>().color = {0.2f, 0.9f, 1.0f, 1.0f};
          }};
}

Prefab HealthPickupPrefab(int amount) {
  return {"HealthPickup", [amount](GameObject& root) {
            GameObject& model = root.engine().CreateObject("Model", &root.transform());
            models::BuildHealthPickupModel(model);
            Spin(model, 90.0f);
            TriggerPickup(root);
            root.AddComponent<AddHealth>().addAmount = amount;
            root.AddComponent<AudioSource>(ClipLibrary::Get("heal")).playOnAwake = false;
            root.AddComponent<MinimapMarker>().color = {0.2f, 1.0f, 0.3f, 1.0f};
          }};
}

Prefab SoldierPrefab(bool ranged) {
  return {ranged ? "RangeSoldier" : "MeleeSoldier", [ranged](GameObject& root) {
            root.SetTag("Enemy");
            root.SetLayer(layers::kEnemy);
            GameObject& model = root.engine().CreateObject("Model", &root.transform());
            models::BuildSoldierModel(model, ranged);
            root.AddComponent<CapsuleCollider>(0.4f, 1.8f, 1, Vec3(0.0f, 0.9f, 0.0f));
            auto& rb = root.AddComponent<Rigidbody>();
            rb.SetIsKinematic(true);
            auto& patrol = root.AddComponent<Patrol>();
            patrol.enemyType = ranged ? Patrol::EnemyType::Range : Patrol::EnemyType::Melee;
            root.AddComponent<MinimapMarker>().color = {1.0f, 0.2f, 0.2f, 1.0f};
          }};
}

Prefab ShellPrefab() {
  return {"Shell", [](GameObject& root) {
            root.SetLayer(layers::kProjectile);
            GameObject& glow = root.engine().CreateObject("Glow", &root.transform());
            auto& ps = glow.AddComponent<ParticleSystem>();
            ps.rateOverTime = 60.0f;
            ps.startSpeed = 0.2f;
            ps.startSize = 0.35f;
            ps.startLifetime = 0.25f;
            ps.startColor = {1.0f, 0.8f, 0.3f, 1.0f};
            ps.endColor = {1.0f, 0.3f, 0.0f, 0.0f};
            ps.additive = true;
            auto& p = root.AddComponent<BulletProjectile>();
            p.speed = 90.0f;
            root.AddComponent<ProjectileDamage>();
          }};
}

}  // namespace mech::content
