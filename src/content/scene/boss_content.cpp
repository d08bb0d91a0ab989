/*
 * Assembles in code the enemies of the boss waves and the robots' entrances. A prefab here is a
 * name plus a function that fills a given root, so its objects appear only when it is built. The
 * tank, helicopter and police car share EnemyBody for tag, layer, health and marker, and the first
 * two also get a gun from EnemyLauncher. The robot's fighter, its cutscene double and its falling
 * body all take their look from BossModel, so one replaces another without a visible change.
 * BuildBossEncounter hands the templates to the model and adds one entrance set for each spot it
 * is given.
 */
#include "content/scene/boss_content.h"

#include "content/layers.h"
#include "content/models/models.h"
#include "content/scene/effects.h"
#include "content/scene/ui_kit.h"
#include "gameplay/boss_encounter.h"
#include "gameplay/enemy_boss.h"
#include "gameplay/gameplay_model.h"
#include "menu/cutscene_ui.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_library.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/runtime.h"
#include "platform/kits/minimap/minimap_marker.h"
#include "platform/kits/weapons/health_pool.h"
#include "platform/kits/weapons/projectile.h"
#include "platform/kits/weapons/projectile_damage.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "settings/hud_palette.h"
#include "ui_motion/rect_tweener.h"
#include "world/aerial_explosion.h"
#include "world/gun_script.h"
#include "world/helicopter.h"
#include "world/parachute_drop.h"
#include "world/patrol.h"
#include "world/pickups.h"
#include "world/police_car.h"
#include "world/tank.h"

namespace mech::content {
namespace {

// Goes on the "Model" child and not on the root, so offsets and sizes set on the root, such as the
// gun's height of 3.6, are already at full size.
constexpr float kBossScale = 2.6f;

// A vehicle's gun: it aims along its muzzle at whatever target its controller gives it, and its
// rounds hurt only the player.
WeaponLauncher& EnemyLauncher(GameObject& vehicle, Transform& muzzle, const std::string& round, float fireRate,
                              int damage, float speed) {
  // The launcher is a child of the muzzle, so it follows the muzzle wherever the model turns it.
  GameObject& go = vehicle.engine().CreateObject("WeaponLauncher", &muzzle);
  auto& l = go.AddComponent<WeaponLauncher>();
  l.lockOn = false;
  l.aimFromCamera = false;
  l.showAimingDisplay = false;
  l.fireRate = fireRate;
  l.spread = 1.5f;
  // Raises the aim point 0.8 above the target's own position, so rounds don't go for the ground at
  // its feet.
  l.targetAimOffset = Vec3(0.0f, 0.8f, 0.0f);
  l.owner = Ref<GameObject>(&vehicle);
  Prefab shell = ShellPrefab();
  // The build function runs when a round is made, after this call has returned, so it keeps its
  // own copies of the shell, damage and speed, and a Ref to the vehicle.
  l.projectile = Prefab{round, [shell, damage, speed, owner = Ref<GameObject>(&vehicle)](GameObject& root) {
                          // The shell must be built first: the lines below overwrite values on
                          // components that it adds, and skip a component it doesn't have.
                          shell.build(root);
                          // Not the player's "Bullet": what an enemy round wrecks pays the player nothing.
                          root.SetTag("EnemyRound");
                          if (auto* p = root.GetComponent<BulletProjectile>()) p->speed = speed;
                          if (auto* d = root.GetComponent<ProjectileDamage>()) {
                            d->damage = damage;
                            d->owner = owner;
                            d->targetTags = {"Player"};
                            d->impactEffect = ExplosionPrefab(0.6f);
                          }
                        }};
  auto& sound = go.AddComponent<AudioSource>(ClipLibrary::Get("explosion_2"));
  sound.playOnAwake = false;
  sound.spatialBlend = 1.0f;
  sound.volume = 0.5f;
  // The callback stays with the launcher after this function returns, so it holds a Ref and tests
  // it before playing.
  Ref<AudioSource> soundRef(&sound);
  l.onFire.push_back([soundRef](WeaponLauncher&, GameObject&) {
    if (soundRef) soundRef->Play();
  });
  return l;
}

// The part common to the vehicles. Each prefab adds its own collider, agent and controller around
// this, because those differ in size and speed.
void EnemyBody(GameObject& root, int hitPoints, float explosionSize) {
  root.SetTag("Enemy");
  root.SetLayer(layers::kEnemy);
  auto& rb = root.AddComponent<Rigidbody>();
  // Kinematic, so the nav agent moves the vehicle and collisions don't push it about.
  rb.SetIsKinematic(true);
  auto& pool = root.AddComponent<HealthPool>(hitPoints);
  pool.deathEffect = AerialExplosionPrefab(explosionSize);
  pool.deathEffectLifetime = 0.0f;  // the effect removes itself
  root.AddComponent<MinimapMarker>().color = {1.0f, 0.35f, 0.1f, 1.0f};
  root.AddComponent<HudColour>(HudRole::Boss);
}

// Falls back to the given object's own transform when no node has that name, so callers can take a
// reference without a null test. A model without a "Muzzle" would fire from its origin.
Transform& Find(GameObject& root, const char* name) {
  Transform* t = root.transform().FindDeep(name);
  return t ? *t : root.transform();
}

// A humanoid model scaled up under "Model", with the joints the humanoid clips turn.
GameObject& BossModel(GameObject& root, int variant) {
  GameObject& model = root.engine().CreateObject("Model", &root.transform());
  models::BuildBossRobotModel(model, variant);
  model.transform().SetLocalScale(Vec3(kBossScale));
  return model;
}

// Made on the first call and then shared by both variants and every copy of the boss; a change to
// the controller reaches all of them.
const AnimatorControllerPtr& BossController() {
  static AnimatorControllerPtr c = clip_library::HumanoidController({}, "BossRobot");
  return c;
}

// What the entrance shows: the boss on its feet, firing into the air.
const AnimatorControllerPtr& BossShowController() {
  // A controller with a single state, built once by the lambda and kept. The entrance needs no
  // walking or hit reactions, so it doesn't use BossController.
  static AnimatorControllerPtr c = [] {
    auto show = AnimatorController::Create("BossShow");
    show->AddState("Shoot", clip_library::Shoot({}, 0.45f));
    return show;
  }();
  return c;
}

// Also built once and shared. Its only state is the death clip, so a body that carries it has
// nothing else to play.
const AnimatorControllerPtr& BossFallController() {
  static AnimatorControllerPtr c = [] {
    auto fall = AnimatorController::Create("BossBody");
    fall->AddState("Death", clip_library::Die({}, 1.4f));
    return fall;
  }();
  return c;
}

// What is left when the boss dies: BossRobotPrefab sets it as the death animation with its own
// variant, so the body that falls matches the robot that fought.
Prefab BossBodyPrefab(int variant) {
  return {"BossBody", [variant](GameObject& root) {
            BossModel(root, variant);
            root.AddComponent<Animator>(BossFallController());
            GameObject& boom = root.engine().CreateObject("Explosion", &root.transform());
            boom.transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
            // Runs the explosion's build straight on a child 3 units up, so the blast is part of
            // the body and starts around its middle, not at its feet.
            ExplosionPrefab(2.5f).build(boom);
            auto& sink = root.AddComponent<TimedDestroy>();
            sink.timeToDestroy = 6.0f;
            // Only the height shrinks, to a twentieth, while width and depth stay: the body
            // flattens into the ground instead of dwindling to a point.
            sink.endScale = {1.0f, 0.05f, 1.0f};
          }};
}

}  // namespace

// The size multiplies two of the burst numbers for fire and smoke but only one for the sparks,
// whose 0.25 stays fixed. The tank's size of 2 turns the fire's 9 and 1.6 into 18 and 3.2. The
// last number of each burst doesn't depend on size, so a big blast takes as long as a small one.
Prefab AerialExplosionPrefab(float size) {
  return {"AerialExplosion", [size](GameObject& root) {
            GameObject& fire = root.engine().CreateObject("ExplodeVideoParticles", &root.transform());
            auto& f =
                Burst(fire, 90, {1.0f, 0.85f, 0.35f, 1.0f}, {0.9f, 0.2f, 0.05f, 0.0f}, 9.0f * size, 1.6f * size, 1.1f);
            f.additive = true;
            // Fire and sparks don't start by themselves, because both are handed to the
            // AerialExplosion component below. The smoke isn't handed over and keeps the setting
            // Burst gave it.
            f.playOnAwake = false;
            GameObject& sparks = root.engine().CreateObject("SparkTrailsParticles", &root.transform());
            auto& s = Burst(sparks, 50, {1.0f, 0.9f, 0.5f, 1.0f}, {1.0f, 0.4f, 0.1f, 0.0f}, 18.0f * size, 0.25f, 1.4f);
            s.additive = true;
            s.gravityModifier = 1.0f;
            s.playOnAwake = false;
            GameObject& smoke = root.engine().CreateObject("Smoke", &root.transform());
            auto& k = Burst(smoke, 40, {0.2f, 0.2f, 0.2f, 0.85f}, {0.15f, 0.15f, 0.15f, 0.0f}, 4.0f * size, 2.6f * size,
                            3.0f);
            // Negative gravity makes the smoke drift upwards, while the sparks above have full
            // gravity and fall.
            k.gravityModifier = -0.15f;
            auto& boom = root.AddComponent<AerialExplosion>();
            boom.ExplodeVideoParticles = Ref<ParticleSystem>(&f);
            boom.SparkTrailsParticles = Ref<ParticleSystem>(&s);
            root.AddComponent<AudioSource>(ClipLibrary::Get("explosion")).playOnAwake = true;
          }};
}

// Order matters little between the components, but the model comes first, since the turret and
// muzzle are looked up in it by name.
Prefab TankPrefab() {
  return {"Tank", [](GameObject& root) {
            GameObject& model = root.engine().CreateObject("Model", &root.transform());
            models::BuildTankModel(model);
            EnemyBody(root, 1200, 2.0f);
            // The box is 2.4 high and centred 1.2 up, so its underside lies exactly at the root's
            // height, on the ground.
            root.AddComponent<BoxCollider>(Vec3(3.6f, 2.4f, 6.6f), Vec3(0.0f, 1.2f, 0.0f));
            auto& agent = root.AddComponent<NavMeshAgent>();
            agent.speed = 4.5f;
            agent.acceleration = 6.0f;
            agent.angularSpeed = 60.0f;
            agent.radius = 1.8f;
            agent.height = 2.4f;
            // The agent halts 22 units short of its destination, which leaves the tank shelling
            // from a distance instead of driving into the player.
            agent.stoppingDistance = 22.0f;
            auto& tank = root.AddComponent<Tank>();
            tank.turretTransform = Ref<Transform>(&Find(model, "Turret"));
            // The root is passed as the vehicle, so the launcher and each round name the tank as
            // their owner.
            tank.weaponLauncher =
                Ref<WeaponLauncher>(&EnemyLauncher(root, Find(model, "Muzzle"), "TankShell", 0.6f, 60, 70.0f));
            auto& engine = root.AddComponent<AudioSource>(ClipLibrary::Get("engine_loop"));
            engine.loop = true;
            engine.spatialBlend = 1.0f;
            engine.pitch = 0.6f;
          }};
}

// Built like the tank, with a weaker body and a faster, lighter gun. Its box is 4 high and centred
// 1.2 up, so it reaches from -0.8 to 3.2 and takes in the root point.
Prefab HelicopterPrefab() {
  return {"Helicopter", [](GameObject& root) {
            GameObject& model = root.engine().CreateObject("Model", &root.transform());
            models::BuildHelicopterModel(model);
            EnemyBody(root, 800, 1.6f);
            // Down to below the skids: shots aimed at the helicopter go for its root.
            root.AddComponent<BoxCollider>(Vec3(3.2f, 4.0f, 9.0f), Vec3(0.0f, 1.2f, -0.8f));
            auto& agent = root.AddComponent<NavMeshAgent>();
            agent.speed = 8.0f;
            agent.acceleration = 5.0f;
            agent.radius = 1.5f;
            agent.stoppingDistance = 30.0f;
            agent.updateRotation = false;  // it faces the player itself
            // Other agents are on the ground, so the helicopter takes no part in steering round
            // them.
            agent.avoidance = NavAvoidance::None;
            auto& heli = root.AddComponent<Helicopter>();
            heli.weaponLauncher =
                Ref<WeaponLauncher>(&EnemyLauncher(root, Find(model, "Muzzle"), "HelicopterRocket", 1.2f, 35, 60.0f));
            auto& rotor = root.AddComponent<AudioSource>(ClipLibrary::Get("rotor_loop"));
            rotor.loop = true;
            rotor.spatialBlend = 1.0f;
          }};
}

// A soldier with a few things changed afterwards, so changes to the soldier's build reach the
// policeman too.
Prefab PolicemanPrefab() {
  return {"Policeman", [](GameObject& root) {
            SoldierPrefab(true).build(root);
            // The soldier's build in a police uniform.
            if (Transform* model = root.transform().Find("Model")) {
              for (Transform* part : model->children()) root.engine().DestroyImmediate(&part->gameObject());
              // The new parts go under the same "Model" object, so a reference to that object
              // stays good.
              models::BuildPolicemanModel(model->gameObject());
            }
            // These two lines adjust components the soldier's build may have added, and do nothing
            // if it hasn't.
            if (auto* p = root.GetComponent<Patrol>()) p->AttackRange = 12.0f;
            if (auto* marker = root.GetComponent<MinimapMarker>()) marker->color = {0.3f, 0.5f, 1.0f, 1.0f};
          }};
}

Prefab PoliceCarPrefab() {
  return {"PoliceCar", [](GameObject& root) {
            GameObject& model = root.engine().CreateObject("Model", &root.transform());
            models::BuildPoliceCarModel(model);
            EnemyBody(root, 500, 1.2f);
            root.AddComponent<BoxCollider>(Vec3(1.9f, 1.6f, 4.4f), Vec3(0.0f, 0.8f, 0.0f));
            auto& agent = root.AddComponent<NavMeshAgent>();
            agent.speed = 11.0f;
            agent.acceleration = 10.0f;
            agent.angularSpeed = 180.0f;
            agent.radius = 1.2f;
            agent.stoppingDistance = 14.0f;
            GameObject& door = root.engine().CreateObject("PoliceManSpawn", &root.transform());
            // The car's box is 1.9 wide, so its side is at 0.95. A spawn point at 2.0 puts a
            // policeman about 1 unit clear of it and not inside the collider.
            door.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
            auto& car = root.AddComponent<PoliceCar>();
            car.policeManSpawnTransform = Ref<Transform>(&door.transform());
            // Stored as a template: no policeman exists until one is built from it.
            car.policeMan = PolicemanPrefab();
            auto& siren = root.AddComponent<AudioSource>(ClipLibrary::Get("siren"));
            siren.loop = true;
            siren.spatialBlend = 1.0f;
            siren.volume = 0.5f;
          }};
}

// Zero gives the green robot. In this function any other number gives the yellow one, with 3500
// health in place of 2500.
Prefab BossRobotPrefab(int variant) {
  return {variant == 0 ? "GreenRobotBoss" : "YellowRobotBoss", [variant](GameObject& root) {
            // The robot doesn't go through EnemyBody: its health is kept in Patrol, which
            // WalkerBody returns, and no HealthPool is added here. That is why tag, layer and
            // marker are set by hand.
            root.SetTag("Enemy");
            root.SetLayer(layers::kEnemy);
            GameObject& model = BossModel(root, variant);
            Patrol& patrol = WalkerBody(root, {1.2f, 6.4f, 240.0f, 8.0f}, BossController(), "boss_warning");
            patrol.enemyType = Patrol::EnemyType::Range;
            patrol.health = variant == 0 ? 2500 : 3500;
            patrol.AttackRange = 15.0f;  // close enough that a house seldom stands between
            patrol.StartChaseDistance = 400.0f;
            // Losing the player takes 100 units more than noticing him, so a boss near the limit
            // doesn't flip between chasing and giving up.
            patrol.LoseDistance = 500.0f;
            patrol.WalkSpeed = 4.0f;
            patrol.ChaseSpeed = 5.0f;
            patrol.canBeChained = false;
            patrol.EnemyMesh = Ref<GameObject>(&model);
            patrol.DeathAnimation = BossBodyPrefab(variant);
            // Its gun is the soldier's rifle, heavier: a big round per shot.
            GameObject& gun = root.engine().CreateObject("Gun", &root.transform());
            // The gun hangs on the root and not on a hand joint, so neither the walk animation nor
            // the model's scale moves it.
            gun.transform().SetLocalPosition({0.65f, 3.6f, 1.9f});
            auto& shots = gun.AddComponent<AudioSource>(ClipLibrary::Get("shot_2"));
            shots.playOnAwake = false;
            shots.spatialBlend = 1.0f;
            RifleRound round;
            round.spread = 3.0f;
            round.speed = 60.0f;
            // At a speed of 60 a round covers about 72 units in this time, far more than the
            // attack range of 15, so it doesn't die out before reaching the player.
            round.lifetime = 1.2f;
            round.size = 0.45f;
            round.startColor = variant == 0 ? Vec4{0.5f, 1.0f, 0.4f, 1.0f} : Vec4{1.0f, 0.6f, 0.2f, 1.0f};
            // The same colour at both ends, so a round keeps its tint for the whole flight.
            round.endColor = round.startColor;
            round.maxParticles = 24;
            round.radiusScale = 0.8f;
            round.damage = 18;
            round.sparks = false;
            round.glow = false;
            // Takes the round's settings as they are now, so every field has to be filled in
            // before this call. The particle system it returns becomes the gun's muzzle flash
            // below.
            GameObject& flash = BuildMuzzleFlash(gun, round);
            auto& g = gun.AddComponent<GunScript>();
            g.FireRate = 4.0f;
            g.FireSound = ClipLibrary::Get("shot_2");
            g.reloadAnimationClip = clip_library::Reload({});
            g.MuzzleFlash = Ref<ParticleSystem>(flash.GetComponent<ParticleSystem>());
            root.AddComponent<MinimapMarker>().color = {1.0f, 0.1f, 0.6f, 1.0f};
          }};
}

// Returns the frame active, with both ribbons parked outside the screen and the caption empty.
GameObject& BuildCutsceneFrame(Engine& engine) {
  GameObject& canvas = MakeCanvas(engine, "CutsceneUI", 5);
  canvas.SetActive(false);  // the frame gathers its ribbons' motions when it wakes, once they exist
  auto& ui = canvas.AddComponent<CutsceneUI>();
  constexpr float kRibbon = 96.0f;
  // The edge is the anchor height, 1 for the top and 0 for the bottom. The sign points away from
  // the screen: up for the top ribbon, down for the bottom one.
  auto ribbon = [&](const char* name, float edge, float sign) -> GameObject& {
    GameObject& r = Panel(canvas, name, Anchor{{0.0f, edge}, {1.0f, edge}}, {0.0f, sign * kRibbon * 0.5f},
                          {0.0f, kRibbon}, Colors::Black);
    // With 96-unit ribbons the top one is hidden at +48, just above the edge, and shown at -48,
    // just below it. The bottom one uses the same numbers with the signs swapped.
    const Vec3 on{0.0f, -sign * kRibbon * 0.5f, 0.0f}, off{0.0f, sign * kRibbon * 0.5f, 0.0f};
    // Two tweeners per ribbon, the slide in first and the slide out second. Keep that order, since
    // nothing but their vectors tells them apart.
    for (auto [from, to] : {std::pair{off, on}, std::pair{on, off}}) {
      auto& t = r.AddComponent<RectTweener>();
      t.tweenType = RectTweener::TweenType::Position;
      t.startVector = from;
      t.endVector = to;
      t.duration = 0.6f;
      t.ease = Ease::OutQuad;
      // Both move the same ribbon, so they start switched off. Otherwise they would run at once
      // and pull against each other.
      t.SetEnabled(false);
    }
    return r;
  };
  GameObject& top = ribbon("TopRibbon", 1.0f, 1.0f);
  GameObject& bottom = ribbon("BottomRibbon", 0.0f, -1.0f);
  ui.topRibbon = Ref<GameObject>(&top);
  ui.bottomRibbon = Ref<GameObject>(&bottom);
  // The caption is a child of the bottom ribbon and fills it, so it slides in and out with it.
  ui.cutsceneText = Ref<Text>(&Label(bottom, "CutsceneText", "", 28, Anchor::Fill(), {0, 0}, {0, 0}, Colors::White));
  canvas.SetActive(true);
  return canvas;
}

namespace {

// A robot boss's entrance set: the boss on its feet where it will fight, a camera and its two
// positions (far and low in front, then close under its chin), and a light on it.
Boss BossSet(Engine& engine, int variant, Transform& spot) {
  // Fills one entry of the EnemyBoss list. Everything the entrance shows is placed under a single
  // set object, so switching that object shows or hides it all.
  Boss boss;
  GameObject& set = engine.CreateObject(variant == 0 ? "GreenRobotCutscene" : "YellowRobotCutscene");
  // Stays inactive when this function returns. Were it active, the roar would sound and the camera
  // would draw as soon as the level was built.
  set.SetActive(false);
  // The set takes the spot's place and facing, so the local camera positions below are measured
  // from the boss, whichever way it faces.
  set.transform().SetPosition(spot.position());
  set.transform().SetRotation(spot.rotation());
  GameObject& show = engine.CreateObject("Boss", &set.transform());
  GameObject& model = BossModel(show, variant);
  // The double has only a model and an animator. The robot that fights is built separately from
  // realObjectTemplate.
  show.AddComponent<Animator>(BossShowController());
  GameObject& dust = engine.CreateObject("LandingDust", &set.transform());
  Burst(dust, 80, {0.8f, 0.75f, 0.65f, 0.9f}, {0.6f, 0.55f, 0.5f, 0.0f}, 12.0f, 1.6f, 1.6f).gravityModifier = 0.1f;
  auto& roar = set.AddComponent<AudioSource>(ClipLibrary::Get("boss_warning"));
  roar.playOnAwake = true;
  GameObject& camObject = engine.CreateObject("CutsceneCamera", &set.transform());
  auto& cam = camObject.AddComponent<Camera>();
  cam.fieldOfView = 50.0f;
  cam.farClipPlane = 400.0f;
  // Cameras with a higher depth draw later, so this one covers the view of those below 4.
  cam.depth = 4.0f;
  GameObject& far = engine.CreateObject("CameraFar", &set.transform());
  far.transform().SetLocalPosition({5.0f, 2.5f, 20.0f});
  // Target minus position gives the view direction: from (5, 2.5, 20) towards a point 4 up on the
  // boss it is (-5, 1.5, -20). If a camera position changes, the same numbers must change here.
  far.transform().SetLocalRotation(LookRotation(Vec3(0.0f, 4.0f, 0.0f) - Vec3(5.0f, 2.5f, 20.0f)));
  GameObject& near = engine.CreateObject("CameraNear", &set.transform());
  near.transform().SetLocalPosition({-2.5f, 1.2f, 8.0f});
  // From 1.2 up towards a point 5.5 up, only 8 in front: the view tilts steeply upwards and makes
  // the robot tower.
  near.transform().SetLocalRotation(LookRotation(Vec3(0.0f, 5.5f, 0.0f) - Vec3(-2.5f, 1.2f, 8.0f)));
  boss.cameraTransforms = {Ref<Transform>(&far.transform()), Ref<Transform>(&near.transform())};
  boss.cutsceneObject = Ref<GameObject>(&set);
  Transform* head = model.transform().FindDeep("Head");
  // Without a "Head" joint the target is the model's origin, so the reference is never empty.
  boss.lookAtTarget = Ref<Transform>(head ? head : &model.transform());
  boss.isLookAt = true;
  boss.isShake = variant == 0;
  boss.cutsceneDuration = 8.5f;
  boss.currentBigBossDeathDuration = 3.0f;
  // The same variant as the double above, so the robot that fights looks like the one in the
  // entrance.
  boss.realObjectTemplate = BossRobotPrefab(variant);
  boss.SpawnerPosition = Ref<Transform>(&spot);
  return boss;
}

// A ready scene object and not a template, kept inactive until the drop is wanted.
GameObject& BuildParachuteDrop(Engine& engine) {
  GameObject& root = engine.CreateObject("Parachute");
  root.SetActive(false);
  auto& drop = root.AddComponent<ParachuteDrop>();
  const Vec4 colours[] = {{0.9f, 0.45f, 0.1f, 1.0f}, {0.85f, 0.85f, 0.8f, 1.0f}, {0.35f, 0.5f, 0.25f, 1.0f}};
  // One trooper per colour in the array above. Raising the count needs more colours, or the index
  // runs past its end.
  for (int i = 0; i < 3; i++) {
    GameObject& trooper = engine.CreateObject("Paratrooper" + std::to_string(i + 1), &root.transform());
    GameObject& canopy = engine.CreateObject("Parachute", &trooper.transform());
    models::BuildParachuteModel(canopy, colours[i]);
    canopy.transform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    GameObject& man = engine.CreateObject("Model", &trooper.transform());
    models::BuildSoldierModel(man, i != 1);
    auto& p = trooper.AddComponent<Paratrooper>();
    // The same flag as the falling model, so the soldier from this template matches the one seen
    // under the canopy. The middle trooper is the odd one out.
    p.soldier = SoldierPrefab(i != 1);
    drop.paratroopers.emplace_back(&p);
  }
  return root;
}

}  // namespace

// Call it once per level. A null spot simply leaves that robot out, and the list closes up: with
// only a yellow spot, the yellow boss is at index 0.
void BuildBossEncounter(Engine& engine, GameplayModel& model, Transform* greenSpot, Transform* yellowSpot) {
  model.Tank = TankPrefab();
  model.Helicopter = HelicopterPrefab();
  model.Police = PoliceCarPrefab();
  model.Parachute = Ref<GameObject>(&BuildParachuteDrop(engine));
  auto& bosses = engine.CreateObject("EnemyBoss").AddComponent<EnemyBoss>();
  bosses.warning_sound = ClipLibrary::Get("boss_warning");
  bosses.EnemyBossWarningString = "WARNING: A GIANT ROBOT IS COMING";
  if (greenSpot) bosses.bosses.push_back(BossSet(engine, 0, *greenSpot));
  if (yellowSpot) bosses.bosses.push_back(BossSet(engine, 1, *yellowSpot));
}

}  // namespace mech::content
