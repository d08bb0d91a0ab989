#include "gameplay/gameplay_controller.h"

#include <algorithm>

#include "ads/ads_utility.h"
#include "ads/custom_analytics.h"
#include "foundation/event_manager.h"
#include "foundation/pref_keys.h"
#include "gameplay/camera_rigs.h"
#include "gameplay/form_health.h"
#include "gameplay/mode_level.h"
#include "menu/cutscene_ui.h"
#include "platform/audio/audio_listener.h"
#include "platform/input/touch_controls.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "player/player_controller.h"
#include "ui_motion/tw_multistrings_random_text.h"
#include "ui_motion/type_writer.h"
#include "world/pickups.h"
#include "world/spawn_controller.h"

namespace mech {
namespace {
const char* FormWord(PlayerType t) {
  switch (t) {
    case PlayerType::Robot: return "ROBOT";
    case PlayerType::Car: return "CAR";
    case PlayerType::Flying: return "JET";
    case PlayerType::Animal: return "DOG";
  }
  return "";
}

void SetActive(const Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

void SetAll(const std::vector<Ref<GameObject>>& list, bool active) {
  for (const auto& go : list) SetActive(go, active);
}

void SetAimingDisplays(PlayerController* pc, bool show) {
  if (!pc) return;
  for (auto& w : pc->Weapons)
    if (w) w->ShowAimingDisplay(show);
}
}  // namespace

void GameplayController::Bind(TypeBinder<GameplayController>& b) {
  b.Field("currentPlayer", &GameplayController::currentPlayer)
      .Field("currentModeID", &GameplayController::currentModeID)
      .Field("currentLevelID", &GameplayController::currentLevelID)
      .Field("currentPlayerID", &GameplayController::currentPlayerID)
      .Field("currentTargetAchieved", &GameplayController::currentTargetAchieved)
      .Field("gameStarted", &GameplayController::gameStarted)
      .Field("isTransforming", &GameplayController::isTransforming)
      .Field("isLastEnemy", &GameplayController::isLastEnemy)
      .Field("isCivilianAlert", &GameplayController::isCivilianAlert)
      .Field("isEndless", &GameplayController::isEndless)
      .Field("isPlayerDead", &GameplayController::isPlayerDead)
      .Field("currentPlayerType", &GameplayController::currentPlayerType)
      .Field("currentHealth", &GameplayController::currentHealth)
      .Field("maxHealth", &GameplayController::maxHealth)
      .Field("regenerateHealth", &GameplayController::regenerateHealth)
      .Field("maxRegenHealth", &GameplayController::maxRegenHealth)
      .Field("healthRegenDelay", &GameplayController::healthRegenDelay)
      .Field("isBulletFire", &GameplayController::isBulletFire)
      .Field("isLevelEnd", &GameplayController::isLevelEnd)
      .Field("isFinished", &GameplayController::isFinished)
      .Field("farClipPlane", &GameplayController::farClipPlane)
      .Field("bossEnemyDead", &GameplayController::bossEnemyDead)
      .Field("currentPlayerController", &GameplayController::currentPlayerController)
      .Field("currentPlayerTransform", &GameplayController::currentPlayerTransform)
      .Op("StartGame", &GameplayController::StartGame)
      .Op("ChangePlayer", &GameplayController::ChangePlayer)
      .Op("TakeDamage", &GameplayController::TakeDamage)
      .Op("AddHealth", &GameplayController::AddHealth)
      .Op("AddCoins", &GameplayController::AddCoins)
      .Op("Slam", &GameplayController::Slam)
      .Op("ShakeScreen", &GameplayController::ShakeScreen)
      .Op("GameplayUI", &GameplayController::GameplayUI)
      .Field("currentBigBossDeathDuration", &GameplayController::currentBigBossDeathDuration)
      .Field("currentLastBulletCamera", &GameplayController::currentLastBulletCamera)
      .Op("LevelComplete", &GameplayController::LevelComplete)
      .Op("LevelFail", &GameplayController::LevelFail)
      .Op("FadeInFadeOut", &GameplayController::FadeInFadeOut)
      .Op("Next", &GameplayController::Next)
      .Op("Restart", &GameplayController::Restart)
      .Op("Home", &GameplayController::Home);
  // Fire is overloaded: the missile buttons pass an index, the gun button a held flag.
  b.OpFn<void, int>("Fire", std::function<void(GameplayController&, int)>([](GameplayController& g, int i) { g.Fire(i); }));
  b.OpFn<void, bool>("FireSecondary",
                     std::function<void(GameplayController&, bool)>([](GameplayController& g, bool on) { g.Fire(on); }));
  b.ReadOnly("setupError", [](GameplayController& g) { return g.setupError(); });
  b.ReadOnly("levelEndWindowShown", [](GameplayController& g) { return g.levelEndWindowShown(); });
}

// ---------------------------------------------------------------- start-up

void GameplayController::Awake() {
  AdsUtility::hideBigBanner();
  AdsUtility::showBanner();
}

void GameplayController::OnDisable() {
  AdsUtility::hideBigBanner();
  AdsUtility::showBanner();
}

bool GameplayController::SetupBroken(const std::string& why) {
  setupError_ = why;
  Log::Error("GameplayController: the gameplay scene is broken: " + why);
  return false;
}

void GameplayController::OnEnable() {
  if (!gameplayModel) {
    SetupBroken("no gameplay model");
    return;
  }
  GameplayModel& m = *gameplayModel;
  SetActive(m.UILoading, true);
  Tween::DelayedCall(2.0f, [this] { StartSequence(AfterLoading()); }, true, this);
  SetQuality();
  SetVariables();
  SetLevel(currentModeID, currentLevelID);
  if (!setupError_.empty()) return;
  LevelModel* level = currentLevelController->levelModel.get();
  if (currentModeID == 2 && currentLevelID == 3) {
    SetActive(m.GrabEnemy, false);
    SetActive(m.AirRaid, false);
  }
  currentPlayerType = level->players.front();
  if (currentPlayerType == PlayerType::Animal) SetActive(m.GrabEnemy, false);
}

void GameplayController::SetQuality() {
  farClipPlane = static_cast<float>(Application::systemMemorySize()) * 0.065f;
  for (PlayerType t : {PlayerType::Robot, PlayerType::Car, PlayerType::Flying, PlayerType::Animal})
    if (Camera* cam = GetCurrentCamera(t)) cam->farClipPlane = farClipPlane;
}

void GameplayController::SetVariables() {
  Time::SetTimeScale(1.0f);
  bossEnemyDead = true;
  currentModeID = Prefs::GetInt(keys::kModeId, 0);
  currentLevelID = Prefs::GetInt(keys::kLevelId, 0);
  currentPlayerID = Prefs::GetInt(keys::kPlayerId, 0);
  GameplayModel& m = *gameplayModel;
  m.players.clear();
  for (auto& pc : m.playersList)
    if (pc) m.players[pc->playerType].push_back(pc);
  RefreshCoinText();
}

void GameplayController::SetLevel(int modeIndex, int levelIndex) {
  GameplayModel& m = *gameplayModel;
  if (modeIndex < 0 || modeIndex >= static_cast<int>(m.modes.size()) || !m.modes[static_cast<size_t>(modeIndex)]) {
    SetupBroken("no mode " + std::to_string(modeIndex));
    return;
  }
  ModeController& mode = *m.modes[static_cast<size_t>(modeIndex)];
  if (levelIndex < 0 || levelIndex >= mode.GetLevelCount() || !mode.GetLevel(levelIndex)) {
    SetupBroken("mode " + std::to_string(modeIndex) + " has no level " + std::to_string(levelIndex));
    return;
  }
  LevelController* level = mode.GetLevel(levelIndex);
  if (!level->levelModel || level->levelModel->players.empty()) {
    SetupBroken("level " + std::to_string(levelIndex) + " lists no form");
    return;
  }
  for (PlayerType t : level->levelModel->players)
    if (m.players[t].empty()) {
      SetupBroken(std::string("level ") + std::to_string(levelIndex) + " needs a " + EnumName(t) + " form");
      return;
    }
  currentLevelController = Ref<LevelController>(level);
  isEndless = level->levelModel->isEndless;
  level->gameObject().SetActive(true);
  PlayerType first = level->levelModel->players.front();
  if (modeIndex == 2) CustomAnalytics::logDesignEvent(std::string("USER_STARTED_UNTOLD_") + FormWord(first));
  else if (modeIndex == 1) CustomAnalytics::logDesignEvent("USER_STARTED_OPEN_WORLD");
  else if (modeIndex == 0) CustomAnalytics::logDesignEvent("USER_STARTED_LEVEL_" + std::to_string(levelIndex + 1));
}

Sequence GameplayController::AfterLoading() {
  GameplayModel& m = *gameplayModel;
  SetActive(m.UILoading, false);
  if (!setupError_.empty()) co_return;
  if (Prefs::GetInt(keys::kGameplayCutscene, 0) == 0) {
    AdsUtility::hideBigBanner();
    AdsUtility::showBanner();
    Prefs::SetInt(keys::kGameplayCutscene, 1);
    if (m.thirdPersonCamera)
      if (auto* listener = m.thirdPersonCamera->GetComponentInChildren<AudioListener>(true)) listener->SetEnabled(true);
    co_await WaitRealSeconds{0.2f};
    if (SpawnController* sc = SpawnController::Instance(); sc && sc->spawnModel && sc->spawnModel->TargetParent)
      sc->spawnModel->TargetParent->SetActive(true);
  }
  ShowObjective();
  ChangePlayer();
}

void GameplayController::ShowObjective() {
  SetActive(gameplayModel->UIObjective, true);
  Time::SetTimeScale(0.0001f);
  StartSequence(TypeObjectiveLater());
}

Sequence GameplayController::TypeObjectiveLater() {
  co_await WaitRealSeconds{1.0f};
  GameplayModel& m = *gameplayModel;
  if (!currentLevelController || !m.ObjectiveText) co_return;
  const std::string& objective = currentLevelController->levelModel->levelObjective;
  m.ObjectiveText->text = objective;
  if (auto* reveal = m.ObjectiveText->GetComponent<TW_MultiStrings_RandomText>()) {
    reveal->ORIGINAL_TEXT = objective;
    reveal->StartTypewriter();
  }
  if (TypeWriter* tw = TypeWriter::Instance()) tw->TypeText(m.ObjectiveText.get(), objective, 0.07f, m.TypeWriterFX.get());
}

// ---------------------------------------------------------------- forms

void GameplayController::ChangePlayer() {
  if (!currentLevelController) return;
  LevelModel& level = *currentLevelController->levelModel;
  currentPlayer++;
  UpdatePlayerTransform();
  if (currentPlayer >= static_cast<int>(level.players.size())) {
    LevelComplete();
    return;
  }
  PlayerType next = level.players[static_cast<size_t>(currentPlayer)];
  if (currentPlayer > 0) {
    // Transformations between forms are not in this build yet; the next form simply takes over.
    Log::Info("GameplayController: transformation to " + std::string(EnumName(next)) + " (instant in this build)");
    if (currentPlayerController) currentPlayerController->gameObject().SetActive(false);
    SpawnPlayer(next);
    if (currentPlayerController)
      if (auto* rb = currentPlayerController->GetComponent<Rigidbody>()) rb->SetIsKinematic(false);
  }
  if (currentPlayer == 0) {
    SpawnController* sc = SpawnController::Instance();
    Transform* point = sc ? sc->GetRandomSpawnPoint() : nullptr;
    currentPlayerTransform = Ref<Transform>(point);
    if (point) {
      if (auto* c = point->gameObject().GetComponent<Collider>()) c->SetEnabled(false);
      currentLevelController->SetSpawnTransform(point->position(), point->eulerAngles());
    }
    SpawnPlayer(level.players.front());
    SetConversionUI();
    if (currentPlayerController)
      if (auto* rb = currentPlayerController->GetComponent<Rigidbody>()) rb->SetIsKinematic(false);
    GameplayUI(true, Time::deltaTime());
    UpdateTarget();
    SetAimingDisplays(currentPlayerController.get(), false);
  }
  currentPlayerType = next;
}

GameObject* GameplayController::GetPlayer(PlayerType type) {
  auto& list = gameplayModel->players[type];
  for (auto& pc : list)
    if (pc && pc->playerIndex == currentPlayerID) return &pc->gameObject();
  return list.empty() || !list.back() ? nullptr : &list.back()->gameObject();
}

void GameplayController::SpawnPlayer(PlayerType type) {
  currentPlayerType = type;
  GameObject* form = GetPlayer(type);
  if (!form) return;
  if (Transform* marker = currentLevelController ? currentLevelController->GetSpawnTransform() : nullptr) {
    form->transform().SetPosition(marker->position());
    form->transform().SetEulerAngles({0.0f, marker->eulerAngles().y, 0.0f});
  }
  form->SetActive(true);
  currentPlayerController = Ref<PlayerController>(form->GetComponent<PlayerController>());
  if (auto* rb = form->GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
  if (currentPlayerController) currentPlayerController->SetControls();
  SetHealth();
  SetUI(false);
  SetCamera();
  GameplayModel& m = *gameplayModel;
  switch (type) {
    case PlayerType::Robot:
    case PlayerType::Animal:
      if (Camera* cam = GetCurrentCamera(type)) cam->SetEnabled(true);
      rigs::SetTarget(m.thirdPersonCamera.get(), &form->transform());
      SetAll(m.thirdPersonObjects, true);
      if (m.JumpSprite) m.JumpSprite->sprite = type == PlayerType::Robot ? m.RobotJump : m.BullJump;
      TouchControls::SetJumpSprites(type == PlayerType::Robot ? m.RobotJump : m.BullJump,
                                    type == PlayerType::Robot ? m.RobotJump : m.BullJump);
      if (type == PlayerType::Animal) SetActive(m.AirRaid, false);
      break;
    case PlayerType::Car:
      if (Camera* cam = GetCurrentCamera(type)) cam->SetEnabled(true);
      rigs::SetTarget(m.CarCamera.get(), &form->transform());
      SetAll(m.CarObjects, true);
      break;
    case PlayerType::Flying:
      if (Camera* cam = GetCurrentCamera(type)) cam->SetEnabled(true);
      rigs::SetTarget(m.FlyingCamera.get(), &form->transform());
      SetAll(m.FlyingObjects, true);
      break;
  }
}

void GameplayController::SetUI(bool value) {
  GameplayModel& m = *gameplayModel;
  SetAll(m.CarObjects, value);
  SetAll(m.thirdPersonObjects, value);
  SetAll(m.FlyingObjects, value);
  if (currentPlayerController && m.miniMap) m.miniMap->target = Ref<Transform>(&currentPlayerController->transform());
}

void GameplayController::SetCamera() {
  if (currentPlayerType == PlayerType::Robot) rigs::SetCameraState(gameplayModel->thirdPersonCamera.get(), "RobotInitial");
  else if (currentPlayerType == PlayerType::Animal) rigs::SetCameraState(gameplayModel->thirdPersonCamera.get(), "Dog");
}

void GameplayController::SetConversionUI() {
  // The transformation buttons show the forms this level offers. Changing form during a level is
  // not in this build yet, so they show greyed out rather than pretend to work.
  GameplayModel& m = *gameplayModel;
  auto has = [&](PlayerType t) {
    const auto& list = currentLevelController->levelModel->players;
    return std::find(list.begin(), list.end(), t) != list.end();
  };
  auto show = [&](Ref<Button>& b, PlayerType t) {
    if (!b) return;
    b->gameObject().SetActive(has(t));
    b->interactable = false;
  };
  show(m.ConvertToRobotButton, PlayerType::Robot);
  show(m.ConvertToCarButton, PlayerType::Car);
  show(m.ConvertToFlyButton, PlayerType::Flying);
  show(m.ConvertToAnimalButton, PlayerType::Animal);
}

void GameplayController::UpdatePlayerTransform() {
  if (!currentPlayerController || !currentLevelController) return;
  Transform& t = currentPlayerController->transform();
  currentLevelController->SetSpawnTransform(t.position(), t.eulerAngles());
}

void GameplayController::GameplayUI(bool show, float duration) {
  GameplayModel& m = *gameplayModel;
  if (m.gameplayUI) {
    Tween::Fade(*m.gameplayUI, show ? 1.0f : 0.0f, duration);
    m.gameplayUI->interactable = show;
  }
  if (m.miniMap && m.miniMap->uiRoot) m.miniMap->uiRoot->gameObject().SetActive(show);
  SetAimingDisplays(currentPlayerController.get(), show);
}

Camera* GameplayController::GetCurrentCamera(PlayerType type) const {
  if (!gameplayModel) return nullptr;
  const GameplayModel& m = *gameplayModel;
  GameObject* rig = nullptr;
  switch (type) {
    case PlayerType::Robot:
    case PlayerType::Animal: rig = m.thirdPersonCamera.get(); break;
    case PlayerType::Car: rig = m.CarCamera.get(); break;
    case PlayerType::Flying: rig = m.FlyingCamera.get(); break;
  }
  return rig ? rig->GetComponentInChildren<Camera>(true) : nullptr;
}

Transform* GameplayController::GetCurrentCameraTransform(PlayerType type) const {
  Camera* cam = GetCurrentCamera(type);
  return cam ? &cam->transform() : nullptr;
}

void GameplayController::StartGame() {
  GameplayModel& m = *gameplayModel;
  if (m.ButtonClick) m.ButtonClick->Play();
  SetActive(m.UIObjective, false);
  if (m.Music) m.Music->Play();
  gameStarted = true;
  if (LevelController* level = LevelController::Instance(); level && level->levelModel) {
    PlayerType first = level->levelModel->players.front();
    if (first == PlayerType::Flying || first == PlayerType::Car)
      if (Camera* cam = GetCurrentCamera(PlayerType::Robot)) cam->SetEnabled(false);
  }
  Time::SetTimeScale(1.0f);
  AdsUtility::hideBigBanner();
  AdsUtility::showBanner();
  if (m.TypeWriterFX) m.TypeWriterFX->mute = true;
  Slam();
  SetAimingDisplays(currentPlayerController.get(), true);
  if (!m.ObjectiveVoiceOvers.empty() && m.VoiceOverSource)
    m.VoiceOverSource->PlayOneShot(Random::Element(m.ObjectiveVoiceOvers));
}

// ---------------------------------------------------------------- per frame

void GameplayController::Update() {
  if (CutsceneUI* cut = CutsceneUI::Instance(); cut && cut->isCutscene) return;
  HandleJump();
  if (TouchControls::GetKeyDown("Escape")) {
    if (gameplayModel->PauseVoiceOvers) gameplayModel->PauseVoiceOvers->Play();
    // The pause window is not in this build yet.
  }
  ReadFireInput();
  HeldSecondaryFire();
  EveryFourthTargetVoiceLine();
  RegenerateHealth();
}

void GameplayController::HandleJump() {
  if (!TouchControls::GetKeyDown("Space")) return;
  GameplayModel& m = *gameplayModel;
  if (m.JumpButton) {
    m.JumpButton->SetActive(false);
    Ref<GameObject> button = m.JumpButton;
    Tween::DelayedCall(2.0f, [button] {
      if (button) button->SetActive(true);
    }, true, this);
  }
  Slam();
}

// ---------------------------------------------------------------- health

void GameplayController::SetHealthBar(float fill) {
  if (gameplayModel && gameplayModel->playerHealthFiller) gameplayModel->playerHealthFiller->SetFillAmount(fill);
}

void GameplayController::SetHealth() {
  if (!currentPlayerController) return;
  form_health::Push(*this, currentPlayerController->gameObject());
}

void GameplayController::TakeDamage(int damage) {
  currentHealth -= damage;
  SetHealthBar(static_cast<float>(currentHealth) / static_cast<float>(std::max(1, maxHealth)));
  LevelController* level = LevelController::Instance();
  bool endless = level && level->levelModel && level->levelModel->isEndless;
  if (endless && maxRegenHealth > static_cast<float>(currentHealth)) {
    regenerateHealth = true;
    form_health::ArmFlightRegeneration();
    Log::Info(std::string("regenerateHealth = true;regenerateHealth = true;") + (regenerateHealth ? "True" : "False"));
    return;
  }
  if (!endless && currentHealth <= 0) OnPlayerDeath();
}

void GameplayController::AddHealth(int addAmount) {
  currentHealth = std::clamp(currentHealth + addAmount, 0, maxHealth);
  SetHealthBar(static_cast<float>(currentHealth) / static_cast<float>(std::max(1, maxHealth)));
  SetHealth();
}

void GameplayController::RegenerateHealth() {
  if (!regenerateHealth || !(maxRegenHealth > static_cast<float>(currentHealth))) return;
  if (!(Time::time() > healthRegenDelay)) return;
  currentHealth = static_cast<int>(maxRegenHealth);
  Log::Info(std::string("UPDATE-------- regenerateHealth = true;regenerateHealth = true;") + (regenerateHealth ? "True" : "False"));
  SetHealthBar(0.2f);
}

void GameplayController::OnPlayerDeath() {
  if (isFinished || isPlayerDead) return;
  isPlayerDead = true;
  GameplayUI(false, Time::deltaTime());
  EventManager::DoFireGameEndEvent();
  PlayerController* pc = currentPlayerController.get();
  if (pc && pc->playerDeath) {
    for (MeshRenderer* r : pc->gameObject().GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(false);
    gameObject().engine().Instantiate(pc->playerDeath, pc->transform().position(), pc->transform().rotation());
    if (Camera* cam = GetCurrentCamera(currentPlayerType)) cam->SetEnabled(false);
    Tween::DelayedCall(3.0f, [this] { LevelFail(); }, true, this);
    if (SpawnController* sc = SpawnController::Instance(); sc && sc->spawnModel && sc->spawnModel->TargetParent)
      sc->spawnModel->TargetParent->SetActive(false);
  } else {
    Tween::DelayedCall(2.0f, [this] { LevelFail(); }, true, this);
  }
}

// ---------------------------------------------------------------- coins and targets

void GameplayController::RefreshCoinText() {
  if (gameplayModel && gameplayModel->CoinCountText)
    gameplayModel->CoinCountText->text = std::to_string(Prefs::GetInt(keys::kCoins, keys::kCoinsAbsent));
}

void GameplayController::AddCoins(int amount, bool isTarget) {
  Prefs::SetInt(keys::kCoins, Prefs::GetInt(keys::kCoins, keys::kCoinsAbsent) + amount);
  RefreshCoinText();
  ShowAddCoin(amount);
  if (!isTarget) return;
  currentTargetAchieved++;
  UpdateTarget();
  LevelModel* level = currentLevelController ? currentLevelController->levelModel.get() : nullptr;
  if (level && currentTargetAchieved == level->targetCount) {
    GameplayUI(false, Time::deltaTime());
    ShowTransformationOnComplete();
  }
}

void GameplayController::ShowAddCoin(int) {
  GameplayModel& m = *gameplayModel;
  if (!m.CoinAddObject) return;
  m.CoinAddObject->SetActive(true);
  Ref<GameObject> badge = m.CoinAddObject;
  Tween::DelayedCall(4.0f, [badge] {
    if (badge) badge->SetActive(false);
  }, true, this);
}

void GameplayController::UpdateTarget() {
  if (!currentLevelController) return;
  const LevelModel& level = *currentLevelController->levelModel;
  if (gameplayModel->TargetCountText)
    gameplayModel->TargetCountText->text = level.isEndless ? std::to_string(currentTargetAchieved)
                                                           : std::to_string(currentTargetAchieved) + " / " +
                                                                 std::to_string(level.targetCount);
  if (currentModeID == 2) {
    static const int kSteps[] = {5, 20, 40, 40};
    if (currentLevelID >= 0 && currentLevelID < 4 && currentTargetAchieved == kSteps[currentLevelID]) {
      if (LevelModel* latest = LevelModel::LModel.get()) latest->targetType = TargetType::Enemy;
      if (SpawnController* sc = SpawnController::Instance()) sc->SpawnEnemies();
      Log::Info("  if (currentModeID  ==2 && currentLevelID==3 )  if (currentModeID  ==2 && currentLevelID==3 )");
    }
  }
}

void GameplayController::OnEnemyDeath(GameObject* enemy, const Vec3& hitPosition) {
  if (isFinished || isPlayerDead) return;
  GameplayModel& m = *gameplayModel;
  if (currentPlayerController) currentPlayerController->ResetWeaponSystem(enemy);
  if (!m.EnemyKillVoiceOvers.empty() && m.VoiceOverSource) m.VoiceOverSource->PlayOneShot(Random::Element(m.EnemyKillVoiceOvers));
  if (currentPlayerController)
    for (auto& w : currentPlayerController->Weapons)
      if (w && w->target.get() == enemy) w->target.reset();
  currentTargetAchieved++;
  if (SpawnController* sc = SpawnController::Instance()) sc->currentInstancedEnemies--;
  AddCoins(10, false);
  UpdateTarget();
  if (currentBossEnemy.get() == enemy) currentBossEnemy.reset();
  LevelModel* level = currentLevelController ? currentLevelController->levelModel.get() : nullptr;
  Log::Info("Enemy down: " + std::to_string(currentTargetAchieved) + (level ? " / " + std::to_string(level->targetCount) : ""));
  if (!level) return;
  if (level->isEndless) {
    if (currentTargetAchieved % 15 == 0 && !currentBossEnemy) SpawnBossEnemies();
    if (currentTargetAchieved % 3 == 0 && enemy)
      if (PickupManager* pm = PickupManager::Instance()) pm->Spawn(enemy->transform());
    return;
  }
  if (currentTargetAchieved + 1 == level->targetCount) {
    // One left: the air raid would steal the final shot, and the boss wave takes the stage.
    for (auto& pc : m.playersList) {
      if (!pc) continue;
      if (pc->AirRaidButton) pc->AirRaidButton->SetActive(false);
      pc->isAirRaid = false;
    }
    bossEnemyDead = false;
    isLastEnemy = true;
    currentBossEnemy = Ref<GameObject>(&gameObject().engine().CreateObject("BossPlaceholder"));
    SpawnBossEnemies();
  }
  if (currentTargetAchieved >= level->targetCount) {
    isFinished = true;
    LastBullet(enemy, hitPosition);
  }
}

// ---------------------------------------------------------------- firing and slam

void GameplayController::Slam() {
  PlayerController* pc = currentPlayerController.get();
  if (!pc || !pc->gameObject().activeInHierarchy() || !pc->groundSlamParticle || !pc->jumpEndParticle) return;
  SetActive(pc->TouchControls, false);
  pc->jumpEndParticle->SetActive(false);
  pc->jumpEndParticle->SetActive(true);
  Transform* cam = GetCurrentCameraTransform(currentPlayerType);
  if (!cam) return;
  Tween::ShakeRotation(*cam, 1.0f, 5.0f, 10, 90.0f, true)
      .SetDelay(0.75f)
      .SetOwner(this)
      .OnStart([this] {
        Application::Vibrate();
        if (gameplayModel->GroundSlamFX) gameplayModel->GroundSlamFX->Play();
        PlayerController* now = currentPlayerController.get();
        if (!now || !now->groundSlamParticle) return;
        Vec3 p = now->transform().position();
        Vec3 euler = now->transform().eulerAngles();
        euler.y += static_cast<float>(Random::Range(125, 155));
        gameObject().engine().Instantiate(now->groundSlamParticle, {p.x, -1.25f, p.z}, FromEuler(euler));
      })
      .OnComplete([this] {
        if (PlayerController* now = currentPlayerController.get()) SetActive(now->TouchControls, true);
      });
}

void GameplayController::Fire(int index) {
  if (CutsceneUI* cut = CutsceneUI::Instance(); cut && cut->isCutscene) return;
  PlayerController* pc = currentPlayerController.get();
  if (!pc || index < 0 || index >= static_cast<int>(pc->Weapons.size())) return;
  if (pc->missileFireButton)
    if (auto* b = pc->missileFireButton->GetComponent<Button>(); b && !b->interactable) return;  // cooling down
  if (currentPlayerType == PlayerType::Robot) rigs::SetCameraState(gameplayModel->thirdPersonCamera.get(), "RobotRight");
  if (auto& w = pc->Weapons[static_cast<size_t>(index)]) w->Fire();
  StartSequence(MissileButtonManager());
}

void GameplayController::Fire(bool isFire) { isBulletFire = isFire; }

Sequence GameplayController::MissileButtonManager() {
  PlayerController* pc = currentPlayerController.get();
  Ref<GameObject> buttonObject = pc ? pc->missileFireButton : Ref<GameObject>();
  Button* button = buttonObject ? buttonObject->GetComponent<Button>() : nullptr;
  Image* image = buttonObject ? buttonObject->GetComponent<Image>() : nullptr;
  float fill = 0.0f;
  if (button) button->interactable = false;
  while (fill < 1.0f) {
    fill += Time::deltaTime() / 0.75f;
    if (image && buttonObject) image->SetFillAmount(fill);
    co_await NextFrame{};
  }
  if (currentPlayerType == PlayerType::Robot) rigs::SetCameraState(gameplayModel->thirdPersonCamera.get(), "RobotInitial");
  if (button && buttonObject) button->interactable = true;
}

void GameplayController::HeldSecondaryFire() {
  PlayerController* pc = currentPlayerController.get();
  if (!isBulletFire || !pc || !pc->gameObject().activeInHierarchy() || pc->Weapons.size() <= 1) return;
  if (cameraSwitchRoutine) {
    StopSequence(cameraSwitchRoutine);
    cameraSwitchRoutine = {};
  }
  cameraSwitchRoutine = StartSequence(Firing());
  if (auto& w = pc->Weapons[1]) w->Fire();
}

Sequence GameplayController::Firing() {
  if (currentPlayerType == PlayerType::Robot) rigs::SetCameraState(gameplayModel->thirdPersonCamera.get(), "RobotRight");
  co_await WaitRealSeconds{1.5f};
  if (currentPlayerType == PlayerType::Robot) rigs::SetCameraState(gameplayModel->thirdPersonCamera.get(), "RobotInitial");
  cameraSwitchRoutine = {};
}

// On a desktop the mouse and keyboard stand in for the HUD's fire buttons: a click of Fire1 is a
// press of the missile button, holding Fire2 holds the gun. The jet reads its own.
void GameplayController::ReadFireInput() {
  if (!gameStarted || isLevelEnd || currentPlayerType == PlayerType::Flying) return;
  if (TouchControls::GetButtonDown("Fire1")) Fire(0);
  if (TouchControls::GetButtonDown("Fire2")) Fire(true);
  if (TouchControls::GetButtonUp("Fire2")) Fire(false);
}

void GameplayController::EveryFourthTargetVoiceLine() {
  if (currentTargetAchieved > 0 && currentTargetAchieved % 4 == 0 && !stop) {
    stop = true;
    if (!gameplayModel->HeadTowardsVoiceOver.empty() && gameplayModel->VoiceOverSource)
      gameplayModel->VoiceOverSource->PlayOneShot(Random::Element(gameplayModel->HeadTowardsVoiceOver));
  }
  if (currentTargetAchieved % 4 != 0) stop = false;
}

void GameplayController::ShakeScreen() {
  if (Transform* cam = GetCurrentCameraTransform(currentPlayerType)) Tween::ShakeRotation(*cam, 0.125f, 1.0f, 10, 90.0f, true);
}

// The level end (last bullet, celebration, windows) and the level-leaving buttons are in
// gameplay/level_end.cpp.

}  // namespace mech
