/*
 * Builds the whole gameplay scene in code and wires it to one GameplayModel. BuildGameplayScene
 * first makes the world, either the full city or a small arena, and both give it the same three
 * references, so the later steps seldom need to know which one was built. Navigation, cameras,
 * spawner, pickups, levels, player forms, HUD and sounds follow, most of them storing references
 * in the model. Order matters throughout: the navigation bake needs the finished ground, forms
 * need the third-person camera, and button lookups need the HUD. The controller's object stays
 * inactive until the last line, so it starts with the model filled.
 */
#include "content/scene/gameplay_scene.h"

#include "content/city/city.h"
#include "content/layers.h"
#include "content/scene/boss_content.h"
#include "content/scene/effects.h"
#include "content/scene/forms.h"
#include "content/scene/gameplay_hud.h"
#include "content/scene/level_end_stage.h"
#include "content/scene/settings_screen.h"
#include "content/scene/street_life.h"
#include "content/scene/transformations.h"
#include "foundation/pref_keys.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/level_fail_trigger.h"
#include "gameplay/mode_level.h"
#include "gameplay/pause_control.h"
#include "gameplay/player_vitals.h"
#include "menu/cutscene_ui.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/clip_library.h"
#include "platform/kits/cameras/car_camera_rig.h"
#include "platform/kits/cameras/flight_camera.h"
#include "platform/kits/cameras/third_person_camera.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/store/prefs.h"
#include "player/confirmed_skin.h"
#include "player/player_controller.h"
#include "player/weapon_hooks.h"
#include "settings/settings_window.h"
#include "ui_motion/type_writer.h"
#include "world/crowd_settings.h"
#include "world/enemy_aircraft.h"
#include "world/pickups.h"
#include "world/spawn_controller.h"

namespace mech::content {
namespace {

// What the rest of the scene needs from the world, whichever builder made it. A reference may stay
// empty, and the scene builder tests each one before using it.
struct Points {
  Ref<GameObject> groundRoot, roofRoot;
  Ref<GameObject> levelFail;
};

// A flat square with a ring of spawn points and one low building with a roof: enough for the
// gameplay rules, built in a moment.
Points BuildArena(Engine& engine) {
  Points p;
  GameObject& ground = engine.CreateObject("Ground");
  ground.SetLayer(layers::kGround);
  // Two units thick and centred at -1, so the walking surface lies exactly at height 0. The
  // navigation box on the next line repeats the same centre and size and has to change with it.
  ground.AddComponent<BoxCollider>(Vec3(160.0f, 2.0f, 160.0f), Vec3(0.0f, -1.0f, 0.0f));
  ground.AddComponent<NavMeshSource>().SetBox(Vec3(0.0f, -1.0f, 0.0f), Vec3(160.0f, 2.0f, 160.0f));
  GameObject& building = engine.CreateObject("Building");
  building.SetLayer(layers::kBuildings);
  building.transform().SetPosition({40.0f, 0.0f, 40.0f});
  building.AddComponent<BoxCollider>(Vec3(12.0f, 10.0f, 12.0f), Vec3(0.0f, 5.0f, 0.0f));
  // Its roof is an island of the walkable surface with no way down, as the city's roofs are.
  building.AddComponent<NavMeshSource>().SetBox(Vec3(0.0f, 5.0f, 0.0f), Vec3(12.0f, 10.0f, 12.0f));
  GameObject& spawnRoot = engine.CreateObject("SpawnPoints");
  for (int i = 0; i < 12; i++) {
    // Twelve points 30 degrees apart on a circle of radius 30; i = 3 gives 90 degrees, about (0,
    // 0.5, 30). The building covers 34 to 46 on both x and z, so no point of the ring falls inside
    // it.
    float a = glm::radians(30.0f * static_cast<float>(i));
    GameObject& pt = engine.CreateObject("SpawnPoint" + std::to_string(i), &spawnRoot.transform());
    pt.SetLayer(layers::kSpawnPoint);
    pt.transform().SetPosition({30.0f * std::cos(a), 0.5f, 30.0f * std::sin(a)});
    pt.AddComponent<SphereCollider>(1.0f, Vec3(0.0f), true);
  }
  GameObject& roofRoot = engine.CreateObject("BuildingSpawnPoints");
  for (int i = 0; i < 2; i++) {
    GameObject& pt = engine.CreateObject("RoofPoint" + std::to_string(i), &roofRoot.transform());
    // The two points land at x = 38 and x = 42, inside the roof's 34 to 46 span, and half a unit
    // above its top at height 10. Moving or resizing the building means moving these too.
    pt.transform().SetPosition({38.0f + 4.0f * static_cast<float>(i), 10.5f, 40.0f});
  }
  GameObject& fail = engine.CreateObject("LevelFailTrigger");
  fail.transform().SetPosition({0.0f, -30.0f, 0.0f});
  // Ten units high around -30, so it fills -35 to -25, well below the ground's underside at -2. It
  // is far wider than the 160-unit ground, to catch a fall over any edge.
  fail.AddComponent<BoxCollider>(Vec3(2000.0f, 10.0f, 2000.0f), Vec3(0.0f), true);
  GameObject& sun = engine.CreateObject("Sun");
  sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun.AddComponent<Light>();
  p.groundRoot = Ref<GameObject>(&spawnRoot);
  p.roofRoot = Ref<GameObject>(&roofRoot);
  p.levelFail = Ref<GameObject>(&fail);
  return p;
}

// Gives a rig its camera, switched off. All three rigs share the MainCamera tag, so the tag alone
// does not tell them apart.
Camera& RigCamera(GameObject& rig) {
  auto& cam = rig.AddComponent<Camera>();
  rig.SetTag("MainCamera");
  cam.fieldOfView = 60.0f;
  cam.farClipPlane = 400.0f;
  cam.SetEnabled(false);
  return cam;
}

// Makes a child object holding one sound source. It does not play on awake, so building or
// activating the scene makes no noise, and even the looping music waits to be started.
Ref<AudioSource> Source(GameObject& parent, const std::string& name, const std::string& clip, bool loop = false) {
  GameObject& go = parent.engine().CreateObject(name, &parent.transform());
  auto& s = go.AddComponent<AudioSource>(ClipLibrary::Get(clip));
  s.playOnAwake = false;
  s.loop = loop;
  return Ref<AudioSource>(&s);
}

std::vector<AudioClipPtr> Voices(std::initializer_list<const char*> lines) {
  std::vector<AudioClipPtr> out;
  for (const char* l : lines) out.push_back(ClipLibrary::Voice(l));
  return out;
}

}  // namespace

void BuildGameplayScene(Engine& engine, const GameplaySceneOptions& options) {
  layers::RegisterLayerNames();
  weapon_hooks::Install(engine);
  enemy_aircraft::Install(engine);
  Points points;
  CityLayout city;
  // In the arena case the city layout stays at its defaults, which is why the streets are
  // populated further down only for the full city.
  if (options.fullCity) {
    city = BuildCity(engine);
    points.groundRoot = city.spawnPointsRoot;
    points.roofRoot = city.buildingSpawnPointsRoot;
    points.levelFail = city.levelFailTrigger;
  } else {
    points = BuildArena(engine);
  }
  // Soldiers walk the surface baked from the ground, streets and roofs just built.
  engine.System<NavigationWorld>().Bake();
  // Attached here rather than in the builders, so the city's trigger and the arena's get the same
  // behaviour.
  if (points.levelFail) points.levelFail->AddComponent<LevelFailTrigger>();

  // The hub is built inactive and switched on last, when everything it reaches exists.
  GameObject& hub = engine.CreateObject("GameplayController");
  // Switched off before any component is added, so the references below can be filled in step by
  // step. Whatever the controller needs at its start must be in place before the last line turns
  // this object on.
  hub.SetActive(false);
  auto& model = hub.AddComponent<GameplayModel>();
  auto& gc = hub.AddComponent<GameplayController>();
  gc.gameplayModel = Ref<GameplayModel>(&model);
  PlayerVitals& vitals = gc.Part<PlayerVitals>();
  // Current health, maximum and regeneration ceiling share the value 1000, so the player begins at
  // full health. Change them together.
  vitals.currentHealth = 1000;
  vitals.maxHealth = 1000;
  vitals.maxRegenHealth = 1000.0f;
  vitals.healthRegenDelay = 5.0f;

  BuildCutsceneFrame(engine);
  engine.CreateObject("TypeWriter").AddComponent<TypeWriter>();

  // Camera rigs of the forms.
  GameObject& tpRig = engine.CreateObject("ThirdPersonCamera");
  // Kept by reference because every player form built below is handed this camera.
  Camera& tpCam = RigCamera(tpRig);
  // A bench, a lamp post or a wall just behind the robot: the view rises over it rather than
  // pushing into the robot's back.
  tpRig.AddComponent<ThirdPersonCamera>().minDistance = 3.2f;
  // Of the three camera rigs, only this one is given a listener here.
  tpRig.AddComponent<AudioListener>();
  model.thirdPersonCamera = Ref<GameObject>(&tpRig);
  GameObject& carRig = engine.CreateObject("CarCamera");
  RigCamera(carRig);
  carRig.AddComponent<CarCameraRig>();
  model.CarCamera = Ref<GameObject>(&carRig);
  GameObject& jetRig = engine.CreateObject("FlyingCamera");
  RigCamera(jetRig);
  jetRig.AddComponent<FlightCamera>();
  model.FlyingCamera = Ref<GameObject>(&jetRig);

  // The spawner lives on the spawn points' parent: its ring query takes only its own children.
  engine.CreateObject("CrowdSettings").AddComponent<CrowdSettings>();
  GameObject& enemies = engine.CreateObject("Enemies");
  // Without a spawn root an empty one is created, so the spawner still has an object to live on.
  // Its point list is then empty and both bosses get a null place.
  GameObject& spawnerObject = points.groundRoot ? *points.groundRoot : engine.CreateObject("SpawnPoints");
  auto& spawnModel = spawnerObject.AddComponent<SpawnModel>();
  // The list is a snapshot of the children at this moment; points parented here later are not
  // added to it.
  for (Transform* t : spawnerObject.transform().children()) spawnModel.spawnTransforms.emplace_back(t);
  if (points.roofRoot)
    for (Transform* t : points.roofRoot->transform().children()) spawnModel.buildingsSpawnTransforms.emplace_back(t);
  spawnModel.TargetParent = Ref<GameObject>(&enemies);
  {
    // The robot bosses stand at two spawn points across the level from each other.
    auto& pts = spawnModel.spawnTransforms;
    // Takes the first point and the one halfway through the list. With the arena's twelve points
    // in creation order these are 0 and 6, at 0 and 180 degrees, 60 units apart. With a single
    // point both bosses get the same one.
    Transform* green = pts.empty() ? nullptr : pts.front().get();
    Transform* yellow = pts.empty() ? nullptr : pts[pts.size() / 2].get();
    BuildBossEncounter(engine, model, green, yellow);
  }
  spawnerObject.AddComponent<SpawnController>().spawnModel = Ref<SpawnModel>(&spawnModel);

  // Which level the menu chose decides what the streets offer.
  int modeId = Prefs::GetInt(keys::kModeId, 0);
  int levelId = Prefs::GetInt(keys::kLevelId, 0);
  bool checkpointLevel = false;
  LevelData chosen;
  // The saved ids are checked against the level set in use, which may be smaller than the one they
  // were chosen from. With two modes, a saved mode of 3 leaves the default level data in place and
  // the checkpoint flag false.
  if (modeId >= 0 && modeId < static_cast<int>(options.levels.modes.size())) {
    const auto& levels = options.levels.modes[static_cast<size_t>(modeId)].levels;
    if (levelId >= 0 && levelId < static_cast<int>(levels.size())) {
      chosen = levels[static_cast<size_t>(levelId)];
      checkpointLevel = chosen.targetType == TargetType::Checkpoint;
    }
  }
  // Traffic stops for people and cars only; the probe never sees buildings, ground or bullets.
  model.TrafficMask =
      (1 << layers::kPlayer) | (1 << layers::kEnemy) | (1 << layers::kCivilian) | (1 << layers::kTraffic);
  // Walking or driving into a passer-by must not stop the player dead.
  engine.System<PhysicsWorld>().IgnoreLayerCollision(layers::kCivilian, layers::kPlayer);
  if (options.fullCity)
    PopulateStreets(engine, city.trafficLanes, city.civilianWalkLoops, chosen.trafficCars, chosen.civilians);
  auto& pickups = engine.CreateObject("PickupManager").AddComponent<PickupManager>();
  pickups.pickups = {CoinPickupPrefab(10), HealthPickupPrefab(250)};
  // Repeating an entry gives it more weight: coins hold two of the three places, so an even draw
  // would yield them twice as often as health.
  pickups.randomPickups = {CoinPickupPrefab(10), CoinPickupPrefab(10), HealthPickupPrefab(250)};
  // Replaces the random list instead of adding to it, so health leaves that list on checkpoint
  // levels but stays in the fixed one above.
  if (checkpointLevel)
    pickups.randomPickups = {CheckpointPickupPrefab(), CheckpointPickupPrefab(), CoinPickupPrefab(10)};
  model.Enemies = {SoldierPrefab(true), SoldierPrefab(false), SoldierPrefab(true)};

  // Modes and levels, every level object inactive until the controller picks one.
  GameObject& modesRoot = engine.CreateObject("Modes");
  // Modes and levels are appended in the order of the level data, so an index into the model's
  // lists means the same as the saved mode and level ids read above. Skipping an entry would shift
  // the ones after it.
  for (size_t mi = 0; mi < options.levels.modes.size(); mi++) {
    GameObject& modeObject = engine.CreateObject("Mode" + std::to_string(mi), &modesRoot.transform());
    auto& modeModel = modeObject.AddComponent<ModeModel>();
    modeModel.Fill(options.levels.modes[mi]);
    auto& mode = modeObject.AddComponent<ModeController>();
    mode.modeModel = Ref<ModeModel>(&modeModel);
    const auto& levels = options.levels.modes[mi].levels;
    for (size_t li = 0; li < levels.size(); li++) {
      GameObject& levelObject = engine.CreateObject("Level" + std::to_string(li), &modeObject.transform());
      levelObject.SetActive(false);
      auto& lm = levelObject.AddComponent<LevelModel>();
      lm.Fill(levels[li]);
      lm.spawnTransform = Ref<Transform>(&engine.CreateObject("SpawnMarker", &levelObject.transform()).transform());
      auto& lc = levelObject.AddComponent<LevelController>();
      lc.levelModel = Ref<LevelModel>(&lm);
      modeModel.levelControllers.emplace_back(&lc);
    }
    model.modes.emplace_back(&mode);
  }

  // Every form of every robot, inactive.
  GameObject& robots = engine.CreateObject("Players");
  // The player list is flat, four entries per robot in the order Robot, Car, Flying, Animal. An
  // entry sits at r * 4 plus its place in that order, so the second robot's flying form is 1 * 4 +
  // 2 = 6.
  for (int r = 0; r < options.robots; r++) {
    std::vector<PlayerController*> forms;
    for (PlayerType t : {PlayerType::Robot, PlayerType::Car, PlayerType::Flying, PlayerType::Animal}) {
      GameObject& form = BuildForm(engine, t, r, &tpCam);
      form.AddComponent<ConfirmedSkin>(static_cast<int>(t));
      form.transform().SetParent(&robots.transform(), false);
      model.playersList.emplace_back(form.GetComponent<PlayerController>());
      forms.push_back(form.GetComponent<PlayerController>());
    }
    // Runs once per robot, after its four forms exist, and receives them in that same order.
    BuildTransformations(engine, r, forms);
  }

  BuildGameplayHud(engine, model);
  for (auto& pc : model.playersList)
    if (pc) {
      // These lookups go by path, so the HUD must already be built and its object names must match
      // the strings here. Renaming a button there means changing its path here.
      pc->rollButton = Ref<GameObject>(engine.Find("HUD/GameplayUI/TouchControls/RollButton"));
      pc->AirRaidButton = Ref<GameObject>(engine.Find("HUD/GameplayUI/TouchControls/AirRaidButton"));
      pc->GrabButton = Ref<GameObject>(engine.Find("HUD/GameplayUI/TouchControls/GrabButton"));
      pc->GrabEnemyButton = Ref<GameObject>(engine.Find("HUD/GameplayUI/TouchControls/GrabEnemyButton"));
      pc->TouchControls = Ref<GameObject>(engine.Find("HUD/GameplayUI/TouchControls"));
      pc->missileFireButton = Ref<GameObject>(engine.Find("HUD/GameplayUI/TouchControls/FireButton"));
    }

  GameObject& audio = engine.CreateObject("Audio");
  model.ButtonClick = Source(audio, "ButtonClick", "click");
  model.Music = Source(audio, "Music", "music", true);
  // The only source moved to another audio group; the others keep the default.
  model.Music->group = AudioGroup::Music;
  model.SuccessFX = Source(audio, "SuccessFX", "coin");
  model.FailureFX = Source(audio, "FailureFX", "alarm");
  model.TypeWriterFX = Source(audio, "TypeWriterFX", "typing");
  model.GroundSlamFX = Source(audio, "GroundSlamFX", "slam");
  // Source needs a clip name, so both voice sources start out with the click; the spoken lines are
  // stored separately in the model below.
  model.VoiceOverSource = Source(audio, "VoiceOverSource", "click");
  model.PauseVoiceOvers = Source(audio, "PauseVoiceOvers", "click");
  model.WhooshFX = ClipLibrary::Get("whoosh");
  model.ObjectiveVoiceOvers = Voices({"Mission start. Good luck.", "Let's roll out."});
  model.EnemyKillVoiceOvers = Voices({"Target down.", "Got one."});
  model.HeadTowardsVoiceOver = Voices({"Keep moving.", "More of them ahead."});
  model.SuccessVoiceOvers = Voices({"Mission complete."});
  model.FailVoiceOvers = Voices({"Mission failed."});
  model.DefendYourselfVoiceOver = ClipLibrary::Voice("Defend yourself!");
  model.LastSecVoiceOver = ClipLibrary::Voice("One more to go.");

  BuildLevelEndStage(engine, model, gc);
  // Settings from the pause window: closing them gives the pause window its banner back.
  BuildSettingsWindow(engine).onClosed.AddListener([] {
    // The controller is looked up when the window closes rather than captured now, so the callback
    // does nothing if there is no controller by then.
    if (GameplayController* g = GameplayController::Instance()) g->Part<PauseControl>().SettingsClosed();
  });

  hub.SetActive(true);
}

}  // namespace mech::content
