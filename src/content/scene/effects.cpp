/*
 * Builds the templates for blasts, dust, pickups, soldiers and shells. Each factory returns a
 * Prefab made of a name and a callback, so objects and components come into being when the
 * callback is run on a root object, not when the factory is called. Parameters such as a coin
 * count are captured by copy, so a template keeps them after its factory has returned. Templates
 * also nest: a soldier's Patrol holds the template of the body it leaves, and its gun's bullets
 * hold the template of their sparks.
 */
#include "content/scene/effects.h"

#include "content/layers.h"
#include "content/models/models.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_library.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/runtime.h"
#include "platform/kits/minimap/minimap_marker.h"
#include "platform/kits/weapons/projectile.h"
#include "platform/kits/weapons/projectile_damage.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "settings/hud_palette.h"
#include "world/gun_script.h"
#include "world/on_particle_bullet_collision.h"
#include "world/patrol.h"
#include "world/pickups.h"

namespace mech::content {

// The rate over time is zero and the whole count goes out at time 0, so one play gives exactly one
// puff. The random parts follow their base values: speed 8, size 1.2 and life 0.9 get random parts
// of 4, 0.48 and 0.36. The reference to the new component is returned so that callers can override
// what is set here, such as the sphere shape or the gravity.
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

namespace {

void Spin(GameObject& go, float degreesPerSecond);

// Turns a pickup about its vertical axis so that it catches the eye.
class Spinner : public Behaviour {
  MECH_COMPONENT(Spinner, Behaviour)

 public:
  float speed = 120.0f;
  // Scaling by the frame time keeps the turn rate the same at any frame rate: 120 degrees per
  // second over a frame of 0.02 seconds is 2.4 degrees.
  void Update() override { transform().Rotate({0.0f, speed * Time::deltaTime(), 0.0f}); }
};

void Spin(GameObject& go, float degreesPerSecond) { go.AddComponent<Spinner>().speed = degreesPerSecond; }

// The collider goes on the root, so the turning model child does not carry it round. Its centre is
// 1 unit up with a radius of 1.2, so it reaches from 0.2 below the root to 2.2 above it.
void TriggerPickup(GameObject& root) {
  root.SetLayer(layers::kPickup);
  root.AddComponent<SphereCollider>(1.2f, Vec3(0.0f, 1.0f, 0.0f), true);
}

}  // namespace

Prefab SlamImpactPrefab() {
  return {
      "SlamImpact", [](GameObject& root) {
        Burst(root, 60, {0.85f, 0.75f, 0.6f, 0.9f}, {0.6f, 0.55f, 0.5f, 0.0f}, 9.0f, 0.9f, 1.1f).gravityModifier = 0.2f;
        // The sparks need a child object because their colours, blending and gravity differ from
        // those of the dust, and one particle system holds one set of each.
        GameObject& sparks = root.engine().CreateObject("Sparks", &root.transform());
        auto& s = Burst(sparks, 40, {1.0f, 0.8f, 0.3f, 1.0f}, {1.0f, 0.3f, 0.0f, 0.0f}, 14.0f, 0.25f, 0.6f);
        s.additive = true;
        s.gravityModifier = 1.0f;
        root.AddComponent<AudioSource>(ClipLibrary::Get("slam")).playOnAwake = true;
        // Long enough for both bursts to finish: the longer one, the dust, has a life of 1.1 with
        // a random part of 0.44.
        root.AddComponent<TimedDestroy>().timeToDestroy = 3.0f;
      }};
}

Prefab ExplosionPrefab(float size) {
  return {"Explosion", [size](GameObject& root) {
            auto& fire =
                Burst(root, 70, {1.0f, 0.85f, 0.3f, 1.0f}, {0.9f, 0.2f, 0.05f, 0.0f}, 8.0f * size, 1.2f * size, 0.9f);
            fire.additive = true;
            GameObject& smoke = root.engine().CreateObject("Smoke", &root.transform());
            auto& s =
                Burst(smoke, 40, {0.25f, 0.25f, 0.25f, 0.8f}, {0.2f, 0.2f, 0.2f, 0.0f}, 4.0f * size, 2.0f * size, 2.2f);
            // Negative gravity makes the smoke drift upwards while the fire fades.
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
            // Only the model child turns; the collider, the sound and the party burst hang on the
            // root and keep still.
            Spin(model, 140.0f);
            TriggerPickup(root);
            auto& add = root.AddComponent<AddCoins>();
            add.addAmount = coins;
            root.AddComponent<AudioSource>(ClipLibrary::Get("coin")).playOnAwake = false;
            GameObject& party = root.engine().CreateObject("Party", &root.transform());
            auto& ps = Burst(party, 30, {1.0f, 0.9f, 0.2f, 1.0f}, {1.0f, 0.6f, 0.1f, 0.0f}, 6.0f, 0.25f, 0.8f);
            ps.additive = true;
            // Burst does not touch this flag. It is cleared so that the burst does not go off when
            // the coin appears; AddCoins gets the object through its party field below.
            ps.playOnAwake = false;
            add.party = Ref<GameObject>(&party);
            root.AddComponent<MinimapMarker>().color = {1.0f, 0.85f, 0.1f, 1.0f};
            root.AddComponent<HudColour>(HudRole::Coin);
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
            // Checkpoints use the same component as coins, and this flag is what tells the two
            // apart. The reward is fixed at 20 and no party object is set.
            add.isTarget = true;
            root.AddComponent<AudioSource>(ClipLibrary::Get("coin")).playOnAwake = false;
            root.AddComponent<MinimapMarker>().color = {0.2f, 0.9f, 1.0f, 1.0f};
            root.AddComponent<HudColour>(HudRole::Checkpoint);
          }};
}

// The default amount of 250 is a quarter of the 1000 points that forms.cpp gives the walking and
// flying forms.
Prefab HealthPickupPrefab(int amount) {
  return {"HealthPickup", [amount](GameObject& root) {
            GameObject& model = root.engine().CreateObject("Model", &root.transform());
            models::BuildHealthPickupModel(model);
            Spin(model, 90.0f);
            TriggerPickup(root);
            root.AddComponent<AddHealth>().addAmount = amount;
            root.AddComponent<AudioSource>(ClipLibrary::Get("heal")).playOnAwake = false;
            root.AddComponent<MinimapMarker>().color = {0.2f, 1.0f, 0.3f, 1.0f};
            root.AddComponent<HudColour>(HudRole::HealthPickup);
          }};
}

namespace {

// The parts of the soldier model that the humanoid clips move (the default names).
const HumanoidParts& SoldierParts() {
  // Built on the first call and kept, so the reference handed out stays valid for callers that
  // hold on to it.
  static const HumanoidParts parts{};
  return parts;
}

// The controller is created when the first soldier is built, and the same shared pointer is handed
// to each soldier after that. Keep anything that belongs to a single soldier out of it.
const AnimatorControllerPtr& SoldierController() {
  static AnimatorControllerPtr c = clip_library::HumanoidController(SoldierParts(), "Soldier");
  return c;
}

// The body a dead soldier leaves: it starts falling at once.
const AnimatorControllerPtr& FallingBodyController() {
  static AnimatorControllerPtr c = [] {
    auto fall = AnimatorController::Create("SoldierBody");
    // This is the only state, so no idle pose or transition comes before the fall.
    fall->AddState("Death", clip_library::Die(SoldierParts(), 0.9f));
    return fall;
  }();
  return c;
}

// Sparks on a player form that a bullet struck.
Prefab BulletImpactPrefab() {
  return {"BulletImpact", [](GameObject& root) {
            auto& ps = Burst(root, 8, {1.0f, 0.85f, 0.4f, 1.0f}, {1.0f, 0.4f, 0.1f, 0.0f}, 5.0f, 0.12f, 0.25f);
            ps.additive = true;
            root.AddComponent<TimedDestroy>().timeToDestroy = 1.0f;
          }};
}

}  // namespace

// Puts together what walking enemies share and returns the Patrol, added last, for the caller to
// tune. The capsule's centre is raised by half its height so that the root lies at the feet: a
// height of 1.8 puts the centre at 0.9 and the capsule between 0 and 1.8. The agent gets the same
// radius and height, so navigation and collision agree on the walker's size.
Patrol& WalkerBody(GameObject& root, const WalkerSize& size, AnimatorControllerPtr controller, const char* voice) {
  root.AddComponent<CapsuleCollider>(size.radius, size.height, 1, Vec3(0.0f, size.height * 0.5f, 0.0f));
  // A kinematic body is not moved by gravity or impacts, so physics does not compete with the
  // navigation agent for the position.
  root.AddComponent<Rigidbody>().SetIsKinematic(true);
  auto& agent = root.AddComponent<NavMeshAgent>();
  agent.radius = size.radius;
  agent.height = size.height;
  agent.angularSpeed = size.angularSpeed;
  agent.acceleration = size.acceleration;
  // The controller was passed by value and is given away here, so it must not be used below this
  // line.
  root.AddComponent<Animator>(std::move(controller));
  auto& voiceSource = root.AddComponent<AudioSource>(ClipLibrary::Get(voice));
  voiceSource.playOnAwake = false;
  voiceSource.spatialBlend = 1.0f;
  return root.AddComponent<Patrol>();
}

// The rifle's bullets are the particles of this system: one fast tracer per shot, flying with
// a little spread, stopped by whatever solid it meets. The flash itself is a child system.
GameObject& BuildMuzzleFlash(GameObject& gun, const RifleRound& round) {
  GameObject& flash = gun.engine().CreateObject("MuzzleFlash", &gun.transform());
  auto& bullets = flash.AddComponent<ParticleSystem>();
  bullets.playOnAwake = false;
  bullets.looping = false;
  bullets.duration = 0.01f;
  bullets.rateOverTime = 0.0f;
  // One particle per play means one round per shot; a larger count would turn each shot into a
  // volley.
  bullets.bursts.push_back({0.0f, 1});
  bullets.shape = ParticleShape::Cone;
  bullets.shapeAngle = round.spread;
  // With no radius each round leaves from the same point, and the spread changes only its
  // direction.
  bullets.shapeRadius = 0.0f;
  bullets.startSpeed = round.speed;
  // Speed times lifetime is the range: the default round covers 80 * 1.8 = 144 units. Change one
  // of them and the reach of the rifle changes too.
  bullets.startLifetime = round.lifetime;
  bullets.startSize = round.size;
  bullets.endSizeScale = 1.0f;
  bullets.startColor = round.startColor;
  bullets.endColor = round.endColor;
  bullets.additive = true;
  // Limits the rounds in the air at once. A gun that fires 15 a second with a life of 1.8 seconds
  // has up to 27 flying, which fits the default of 32; a faster gun or a longer life needs a
  // higher limit.
  bullets.maxParticles = round.maxParticles;
  bullets.collision.enabled = true;
  // One bit for each layer that stops a round. The enemy layer is left out, so a soldier's tracers
  // pass through other soldiers.
  bullets.collision.collidesWith = (1 << layers::kDefault) | (1 << layers::kGround) | (1 << layers::kBuildings) |
                                   (1 << layers::kPlayer) | (1 << layers::kTraffic);
  bullets.collision.radiusScale = round.radiusScale;
  bullets.collision.bounce = 0.0f;
  // The first hit takes the whole life of the round, so it ends there and cannot go on to strike
  // something else.
  bullets.collision.lifetimeLoss = 1.0f;
  auto& hurt = flash.AddComponent<OnParticleBulletCollision>();
  hurt.damage = round.damage;
  if (round.sparks) hurt.hitImpact = BulletImpactPrefab();
  if (round.glow) {
    // A child of the bullets' object, so the glow stays at the muzzle and turns with it.
    GameObject& glow = gun.engine().CreateObject("Flash", &flash.transform());
    auto& g = Burst(glow, 6, {1.0f, 0.85f, 0.4f, 1.0f}, {1.0f, 0.5f, 0.1f, 0.0f}, 2.0f, 0.3f, 0.06f);
    g.additive = true;
    g.playOnAwake = false;
    // Replaces the sphere that Burst sets, so the glow points forward along the barrel.
    g.shape = ParticleShape::Cone;
    g.shapeAngle = 20.0f;
  }
  return flash;
}

namespace {

// What shows where a soldier fell; each soldier picks one of these four.
void BuildBoomEffects(GameObject& root, Patrol& patrol) {
  // Each row is a start and an end colour. The end colours have zero alpha, so the puffs fade out
  // instead of vanishing.
  const Vec4 colors[4][2] = {{{0.75f, 0.7f, 0.6f, 0.9f}, {0.6f, 0.55f, 0.5f, 0.0f}},
                             {{0.3f, 0.3f, 0.3f, 0.9f}, {0.2f, 0.2f, 0.2f, 0.0f}},
                             {{0.7f, 0.1f, 0.08f, 1.0f}, {0.4f, 0.05f, 0.05f, 0.0f}},
                             {{1.0f, 0.8f, 0.3f, 1.0f}, {1.0f, 0.3f, 0.0f, 0.0f}}};
  for (int i = 0; i < 4; i++) {
    GameObject& boom = root.engine().CreateObject("Boom" + std::to_string(i), &root.transform());
    // Half of the 1.8 height that SoldierPrefab gives its soldiers, which puts the puff at the
    // middle of the body.
    boom.transform().SetLocalPosition({0.0f, 0.9f, 0.0f});
    auto& ps = Burst(boom, 30, colors[i][0], colors[i][1], 4.0f, 0.35f, 0.7f);
    // Only the last row, the bright sparks, is blended additively; the dust and smoke rows would
    // glow if they were.
    ps.additive = i == 3;
    ps.gravityModifier = 0.4f;
    // Burst leaves the system free to play by itself, so the object is switched off to keep it
    // from going off when the soldier appears. Patrol receives the four in row order.
    boom.SetActive(false);
    patrol.BoomEffects.emplace_back(&boom);
  }
}

}  // namespace

// The flag must be the one the soldier was built with, so that the body carries the same model.
// The body gets no collider, agent or Patrol, so it neither blocks the way nor acts.
Prefab SoldierBodyPrefab(bool ranged) {
  return {"SoldierBody", [ranged](GameObject& root) {
            GameObject& model = root.engine().CreateObject("Model", &root.transform());
            models::BuildSoldierModel(model, ranged);
            root.AddComponent<Animator>(FallingBodyController());
            auto& sink = root.AddComponent<TimedDestroy>();
            sink.timeToDestroy = 4.9f;
            sink.endScale = {1.0f, 0.05f, 1.0f};  // sinks into the ground in its last second
          }};
}

Prefab SoldierPrefab(bool ranged) {
  return {ranged ? "RangeSoldier" : "MeleeSoldier", [ranged](GameObject& root) {
            root.SetTag("Enemy");
            root.SetLayer(layers::kEnemy);
            GameObject& model = root.engine().CreateObject("Model", &root.transform());
            models::BuildSoldierModel(model, ranged);
            // WalkerBody has to run before the settings below, since it creates the Patrol they
            // are written to. The four numbers are radius, height, turning speed and acceleration.
            Patrol& patrol = WalkerBody(root, {0.4f, 1.8f, 360.0f, 12.0f}, SoldierController(), "scream");
            patrol.enemyType = ranged ? Patrol::EnemyType::Range : Patrol::EnemyType::Melee;
            // Riflemen keep their distance; batons have to close in.
            patrol.AttackRange = ranged ? 14.0f : 2.2f;
            patrol.StartChaseDistance = 200.0f;
            patrol.LoseDistance = 250.0f;
            // Spawned soldiers chase from their first step at WalkSpeed, so it is a jog, not a stroll.
            patrol.WalkSpeed = 5.0f;
            patrol.ChaseSpeed = 6.0f;
            patrol.EnemyMesh = Ref<GameObject>(&model);
            patrol.DeathAnimation = SoldierBodyPrefab(ranged);
            BuildBoomEffects(root, patrol);
            if (ranged) {
              // At the rifle's muzzle in the shooting pose; only the flash turns to aim.
              GameObject& gun = root.engine().CreateObject("Gun", &root.transform());
              gun.transform().SetLocalPosition({0.25f, 1.4f, 0.75f});
              auto& shots = gun.AddComponent<AudioSource>(ClipLibrary::Get("shot"));
              shots.playOnAwake = false;
              shots.spatialBlend = 1.0f;
              shots.volume = 0.6f;
              auto& g = gun.AddComponent<GunScript>();
              g.FireRate = 15.0f;
              g.FireSound = ClipLibrary::Get("shot");
              g.reloadAnimationClip = clip_library::Reload(SoldierParts());
              // The temporary round lasts until the end of this statement. That is enough, because
              // BuildMuzzleFlash copies its fields into components and keeps no reference to it.
              // The gun is given the bullets' system, not the glow below it.
              g.MuzzleFlash = Ref<ParticleSystem>(BuildMuzzleFlash(gun, RifleRound{}).GetComponent<ParticleSystem>());
            }
            root.AddComponent<MinimapMarker>().color = {1.0f, 0.2f, 0.2f, 1.0f};
            root.AddComponent<HudColour>(HudRole::Enemy);
          }};
}

Prefab ShellPrefab() {
  return {"Shell", [](GameObject& root) {
            root.SetLayer(layers::kProjectile);
            root.SetTag("Bullet");
            GameObject& glow = root.engine().CreateObject("Glow", &root.transform());
            auto& ps = glow.AddComponent<ParticleSystem>();
            // At 60 particles a second, each living 0.25 seconds, about 15 make up the glow at a
            // time.
            ps.rateOverTime = 60.0f;
            ps.startSpeed = 0.2f;
            ps.startSize = 0.35f;
            ps.startLifetime = 0.25f;
            ps.startColor = {1.0f, 0.8f, 0.3f, 1.0f};
            ps.endColor = {1.0f, 0.3f, 0.0f, 0.0f};
            ps.additive = true;
            auto& p = root.AddComponent<BulletProjectile>();
            p.speed = 90.0f;
            // Left at its defaults here. Launcher in forms.cpp looks for this component on the
            // root once the shell is built and sets its damage, owner and targets, so it must not
            // move to a child.
            root.AddComponent<ProjectileDamage>();
          }};
}

}  // namespace mech::content
