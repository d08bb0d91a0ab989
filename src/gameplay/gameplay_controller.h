#pragma once
// The gameplay scene's hub: level set-up and the first spawn, the per-frame step, the player's
// health, coins and targets. Every gameplay subsystem reads its state and calls its operations.
#include <string>

#include "foundation/game_types.h"
#include "foundation/singleton.h"
#include "gameplay/gameplay_model.h"
#include "platform/core/runtime.h"

namespace mech {

class Camera;
class LevelController;
class PlayerController;

class GameplayController : public Singleton<GameplayController> {
  MECH_COMPONENT(GameplayController, Singleton<GameplayController>)

 public:
  Ref<GameplayModel> gameplayModel;
  Ref<LevelController> currentLevelController;
  Ref<PlayerController> currentPlayerController;
  Ref<Transform> currentBulletSpawn;
  Ref<GameObject> currentBossEnemy;
  Ref<GameObject> currentLastBulletCamera;
  Ref<Transform> currentPlayerTransform;
  SequenceHandle cameraSwitchRoutine;
  int currentPlayer = -1;
  int currentModeID = 0;
  int currentLevelID = 0;
  int currentPlayerID = 0;
  int currentTargetAchieved = 0;
  float currentBigBossDeathDuration = 0.0f;
  bool gameStarted = false;
  bool isTransforming = false;
  bool isLastEnemy = false;
  bool isCivilianAlert = false;
  bool isEndless = false;
  bool isPlayerDead = false;
  PlayerType currentPlayerType = PlayerType::Robot;
  bool isDebug = false;
  int editorModeID = 0, editorLevelID = 0, editorPlayerID = 0;
  int currentHealth = 1000;
  int maxHealth = 1000;
  bool regenerateHealth = false;
  float maxRegenHealth = 100.0f;
  float healthRegenDelay = 5.0f;
  float healthRegenRate = 25.0f;
  bool isBulletFire = false;
  bool isLevelEnd = false;
  bool isFinished = false;
  float farClipPlane = 100.0f;
  bool bossEnemyDead = true;
  bool stop = false;

  // ---- set-up and spawning
  void StartGame();
  void ChangePlayer();
  void GameplayUI(bool show, float duration);
  Transform* GetCurrentCameraTransform(PlayerType type) const;
  Camera* GetCurrentCamera(PlayerType type) const;
  void SetQuality();
  void SetVariables();
  void SetLevel(int modeIndex, int levelIndex);
  void ShowObjective();
  void SpawnPlayer(PlayerType type);
  GameObject* GetPlayer(PlayerType type);
  void SetUI(bool value);
  void SetCamera();
  void SetConversionUI();
  void UpdatePlayerTransform();

  // ---- health
  void SetHealth();
  void TakeDamage(int damage);
  void AddHealth(int addAmount);
  void OnPlayerDeath();

  // ---- targets and coins
  void AddCoins(int amount, bool isTarget);
  void ShowAddCoin(int amount);
  void UpdateTarget();
  void OnEnemyDeath(GameObject* enemy, const Vec3& hitPosition);

  // ---- firing and slam
  void Fire(int index);
  void Fire(bool isFire);
  void Slam();
  void ShakeScreen();

  // ---- level end (gameplay/level_end.cpp)
  // The deciding kill in slow motion: a bullet with its own camera from afar, a camera at the
  // enemy's chest up close; then the level-won sequence.
  void LastBullet(GameObject* enemy, const Vec3& hitPosition);
  // Back to the robot form (when needed), then LevelComplete.
  void ShowTransformationOnComplete();
  // The fade of FadeImage to clear over `duration` real seconds.
  void FadeInFadeOut(float duration);
  void LevelComplete();
  void LevelFail();
  // ---- leaving the level (the level-end and pause windows' buttons)
  void Next();
  void Restart();
  void Home();

  // Why the set-up stopped, when the scene's data did not fit together (empty when it did).
  const std::string& setupError() const { return setupError_; }
  bool levelEndWindowShown() const { return levelEndWindowShown_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  static void Bind(TypeBinder<GameplayController>& b);

 private:
  Sequence AfterLoading();
  Sequence MissileButtonManager();
  Sequence Firing();
  void HeldSecondaryFire();
  void EveryFourthTargetVoiceLine();
  void ReadFireInput();
  Sequence TypeObjectiveLater();
  void RegenerateHealth();
  void HandleJump();
  void SetHealthBar(float fill);
  void RefreshCoinText();
  void SpawnBossEnemies();
  void LastBulletFromAfar(GameObject* enemy, const Vec3& hitPosition);
  void LastBulletCloseUp(GameObject* enemy, const Vec3& hitPosition);
  void BecomeRobotForTheEnd();
  void FadeLevelComplete();
  void DancingRobots();
  void LevelEndManager(GameObject* levelEndWindow);
  void TurnOffCameras();
  void DisableCameras();
  bool SetupBroken(const std::string& why);
  std::string setupError_;
  bool levelEndWindowShown_ = false;
};

}  // namespace mech
