/*
 * Builds the player's forms, each with a model, a movement controller, a PlayerController and two
 * weapons. BuildForm picks the parts by type, CommonParts adds what the forms share, and Launcher
 * wraps the shell template for each weapon. The order of steps matters: the model must exist
 * before the car looks up its wheels, and CommonParts must fill the weapon list before the jet
 * copies it. The controller hooks are installed last, when the form has all its components.
 */
#include "content/scene/forms.h"

#include "content/layers.h"
#include "content/models/models.h"
#include "content/scene/effects.h"
#include "content/scene/grab_rig.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/runtime.h"
#include "platform/kits/controllers/car_controller.h"
#include "platform/kits/controllers/flight_controller.h"
#include "platform/kits/controllers/third_person_controller.h"
#include "platform/kits/weapons/health_pool.h"
#include "platform/kits/weapons/projectile_damage.h"
#include "platform/kits/weapons/weapon_controller.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "player/controller_hooks.h"
#include "player/player_controller.h"
#include "player/player_controller_manager.h"
#include "player/player_health.h"
#include "world/pickups.h"

namespace mech::content {
namespace {

// The names differ from the enum for two types, Jet for Flying and Bull for Animal, so an animal
// with index 2 becomes "Bull_2". The last return covers a value outside the four cases.
const char* FormName(PlayerType t) {
  switch (t) {
    case PlayerType::Robot:
      return "Robot";
    case PlayerType::Car:
      return "Car";
    case PlayerType::Flying:
      return "Jet";
    case PlayerType::Animal:
      return "Bull";
  }
  return "Form";
}

// Makes a child object that fires shells on behalf of the form. The launcher seeks only enemies,
// while its shells also hurt traffic cars and civilians.
WeaponLauncher& Launcher(GameObject& form, const std::string& name, const Vec3& at, float fireRate, bool lockOn,
                         int damage) {
  GameObject& go = form.engine().CreateObject(name, &form.transform());
  go.transform().SetLocalPosition(at);
  auto& l = go.AddComponent<WeaponLauncher>();
  l.fireRate = fireRate;
  l.lockOn = lockOn;
  l.targetTags = {"Enemy"};
  l.owner = Ref<GameObject>(&form);
  l.showAimingDisplay = false;
  Prefab shell = ShellPrefab();
  // Wraps the shared shell template so that each weapon can set its own damage and owner. The
  // shell's own build must run first, because it adds the ProjectileDamage that is then filled in.
  // The callback holds copies of the template, the damage and the form's reference, so it does not
  // depend on this function's locals.
  l.projectile = Prefab{shell.name, [shell, damage, owner = Ref<GameObject>(&form)](GameObject& root) {
                          shell.build(root);
                          if (auto* d = root.GetComponent<ProjectileDamage>()) {
                            d->damage = damage;
                            d->owner = owner;
                            d->targetTags = {"Enemy", "TrafficCar", "Civilian"};
                            d->impactEffect = ExplosionPrefab(0.4f);
                          }
                        }};
  return l;
}

// The PlayerController must already be on the form, as this only fills it in. Effects that are
// spawned are stored as templates, while the landing dust, the roll sound and the weapons are real
// children that the controller refers to.
void CommonParts(GameObject& form, PlayerType type, int playerIndex, PlayerController& pc) {
  pc.playerIndex = playerIndex;
  pc.playerType = type;
  pc.groundSlamParticle = SlamImpactPrefab();
  GameObject& landing = form.engine().CreateObject("JumpEndParticle", &form.transform());
  // Set by hand and not through Burst, so the lifetime, the random parts and the drag stay at the
  // component's defaults.
  auto& dust = landing.AddComponent<ParticleSystem>();
  dust.looping = false;
  dust.rateOverTime = 0.0f;
  dust.bursts.push_back({0.0f, 30});
  dust.startColor = {0.8f, 0.75f, 0.65f, 0.8f};
  dust.endColor = {0.8f, 0.75f, 0.65f, 0.0f};
  dust.shape = ParticleShape::Sphere;
  dust.startSpeed = 5.0f;
  dust.startSize = 0.7f;
  pc.jumpEndParticle = Ref<GameObject>(&landing);
  pc.playerDeath = ExplosionPrefab(2.0f);
  pc.rollOverSound = Ref<AudioSource>(&form.engine()
                                           .CreateObject("RollSound", &form.transform())
                                           .AddComponent<AudioSource>(ClipLibrary::Get("whoosh")));
  // Without this the whoosh would sound when the form comes on, not when it rolls.
  pc.rollOverSound->playOnAwake = false;
  pc.rollOverParticle = RollDustPrefab();
  // The order of these two lines fixes the weapon indexes: the cannon is 0 and the gun is 1.
  pc.Weapons.push_back(Ref<WeaponLauncher>(&Launcher(form, "Cannon", {0.6f, 1.6f, 0.8f}, 3.0f, true, 100)));
  pc.Weapons.push_back(Ref<WeaponLauncher>(&Launcher(form, "Gun", {-0.6f, 1.5f, 0.8f}, 8.0f, false, 100)));
  form.AddComponent<PlayerHealth>();
}

}  // namespace

GameObject& BuildForm(Engine& engine, PlayerType type, int playerIndex, Camera* robotCamera) {
  GameObject& form = engine.CreateObject(std::string(FormName(type)) + "_" + std::to_string(playerIndex));
  // Switched off before any component goes on, and still off when returned, so the caller has to
  // activate the form it wants.
  form.SetActive(false);
  form.SetTag("Player");
  form.SetLayer(layers::kPlayer);
  GameObject& model = engine.CreateObject("Model", &form.transform());
  // The index wraps round the seven skins, so 9 takes skin 2. The checked access throws if a type
  // has too few skins. The index must not be negative, since -1 % 7 stays -1 and becomes a huge
  // position.
  const models::Skin skin = models::FormSkins(static_cast<int>(type)).at(static_cast<size_t>(playerIndex % 7));
  switch (type) {
    case PlayerType::Robot:
    case PlayerType::Animal: {
      if (type == PlayerType::Robot)
        models::BuildRobotModel(model, skin);
      else
        models::BuildAnimalModel(model, skin);
      auto& tp = form.AddComponent<ThirdPersonController>();
      // With no camera given, the controller keeps its own default.
      if (robotCamera) tp.mainCamera = Ref<Camera>(robotCamera);
      if (type == PlayerType::Animal) {
        tp.walkSpeed = 6.0f;
        tp.runSpeed = 12.0f;
      }
      tp.maxHealth = 1000.0f;
      auto& pc = form.AddComponent<PlayerController>();
      CommonParts(form, type, playerIndex, pc);
      pc.isRoll = true;
      pc.isAirRaid = type == PlayerType::Robot;
      // Only the robot gets the grab rig. It is added after CommonParts, so it is handed a
      // PlayerController that is already filled in.
      if (type == PlayerType::Robot) AddGrabRig(form, pc);
      form.AddComponent<AddCollider>();
      break;
    }
    case PlayerType::Car: {
      models::BuildCarModel(model, skin);
      auto& rb = form.AddComponent<Rigidbody>();
      rb.SetMass(1200.0f);
      form.AddComponent<BoxCollider>(Vec3(2.0f, 0.9f, 4.2f), Vec3(0.0f, 0.75f, 0.0f));
      auto& car = form.AddComponent<CarController>();
      // The wheels are found by name in the finished model; a name that is not found leaves that
      // reference as it was.
      if (Transform* t = form.transform().FindDeep("WheelFL")) car.wheelFrontLeft = Ref<Transform>(t);
      if (Transform* t = form.transform().FindDeep("WheelFR")) car.wheelFrontRight = Ref<Transform>(t);
      if (Transform* t = form.transform().FindDeep("WheelRL")) car.wheelRearLeft = Ref<Transform>(t);
      if (Transform* t = form.transform().FindDeep("WheelRR")) car.wheelRearRight = Ref<Transform>(t);
      auto& pc = form.AddComponent<PlayerController>();
      CommonParts(form, type, playerIndex, pc);
      auto& engineSound = form.AddComponent<AudioSource>(ClipLibrary::Get("engine_loop"));
      engineSound.loop = true;
      break;
    }
    case PlayerType::Flying: {
      models::BuildJetModel(model, skin);
      auto& rb = form.AddComponent<Rigidbody>();
      rb.SetMass(9000.0f);
      // The jet has to hold its height without gravity pulling it down.
      rb.SetUseGravity(false);
      form.AddComponent<BoxCollider>(Vec3(6.0f, 1.5f, 8.0f), Vec3(0.0f, 0.5f, 0.0f));
      auto& pool = form.AddComponent<HealthPool>();
      // The maximum and the current value are set together so that the jet starts at full health.
      pool.maxHitPoints = 1000;
      pool.hitPoints = 1000;
      auto& pc = form.AddComponent<PlayerController>();
      CommonParts(form, type, playerIndex, pc);
      auto& weapons = form.AddComponent<WeaponController>();
      // Copies references to the same two launchers, so both controllers share them and no second
      // set is made.
      for (auto& w : pc.Weapons) weapons.weapons.push_back(w);
      auto& jet = form.AddComponent<FlightController>();
      jet.weaponController = Ref<WeaponController>(&weapons);
      auto& engineSound = form.AddComponent<AudioSource>(ClipLibrary::Get("engine_loop"));
      engineSound.loop = true;
      form.AddComponent<PlayerControllerManager>();
      pc.BoostInitSource = Ref<AudioSource>(&engineSound);
      break;
    }
  }
  // The skin chosen in the menu, over the robot's own look.
  auto& paint = form.AddComponent<PlayerMaterialChange>();
  paint.Meshes = {Ref<GameObject>(&model)};
  paint.Material_ = models::SkinChoices(static_cast<int>(type), playerIndex);
  controller_hooks::Install(form);
  return form;
}

}  // namespace mech::content
