#pragma once
// The gameplay scene's references, set when the scene is built. Holds nothing but references
// (and one helper that swaps the target counter's background).
#include <map>
#include <string>
#include <vector>

#include "foundation/game_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/prefab.h"
#include "platform/core/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace mech {

class ModeController;
class PlayerController;
class Minimap;
class TimelinePlayer;

class GameplayModel : public Behaviour {
  MECH_COMPONENT(GameplayModel, Behaviour)

 public:
  GameplayModel() { SetThinks(false); }

  // Windows.
  Ref<GameObject> UILevelComplete, UILevelCongrats, UILevelFail, UIObjective, UIPause, UIWarningLevelBoss, UIAdLoading,
      UITransformationFade, UILoading;
  // Transformation buttons.
  Ref<Button> ConvertToRobotButton, ConvertToCarButton, ConvertToFlyButton, ConvertToAnimalButton;
  Ref<GameObject> CoinAddObject, JumpButton, FinalGroundSlamParticle;
  Ref<Minimap> miniMap;
  Ref<CanvasGroup> FadeImage;
  Ref<Image> playerHealthFiller;
  Ref<Text> ObjectiveText, YouWonCongratulateText, TargetCountText, CoinCountText, WarningTextComponent, LFT, LCT;
  Ref<Text> LevelCoinsText;  // on the level-complete window: what this level paid, "+N"
  Ref<CanvasGroup> gameplayUI;
  Ref<Image> TargetCountBG;
  Sprite killCountSprite, targetCountSprite;
  Prefab lastBulletTemplate;
  Ref<GameObject> gameplayCutscene;
  Ref<TimelinePlayer> cutsceneTimeline;
  Ref<GameObject> GrabEnemy, AirRaid;
  Ref<Image> JumpSprite;
  Sprite BullJump, RobotJump;
  // Camera rigs of the forms: the rig objects; each holds its Camera below it.
  Ref<GameObject> CarCamera, thirdPersonCamera, FlyingCamera;
  int TransformationCameraLayers = ~0;
  int TrafficMask = ~0;
  Ref<AudioSource> ButtonClick, Music, SuccessFX, FailureFX, TypeWriterFX, GroundSlamFX;
  AudioClipPtr WhooshFX;
  std::vector<AudioClipPtr> SuccessVoiceOvers, FailVoiceOvers, ObjectiveVoiceOvers, EnemyKillVoiceOvers,
      HeadTowardsVoiceOver;
  AudioClipPtr LastSecVoiceOver, DefendYourselfVoiceOver;
  Ref<AudioSource> PauseVoiceOvers, VoiceOverSource;
  std::vector<std::string> CongratulationStrings;
  std::vector<Ref<GameObject>> thirdPersonObjects, CarObjects, FlyingObjects;
  std::vector<Prefab> Enemies;
  std::vector<Ref<GameObject>> DancingRobots;
  std::vector<Ref<PlayerController>> playersList;
  std::map<PlayerType, std::vector<Ref<PlayerController>>> players;
  std::vector<Ref<ModeController>> modes;
  // Boss waves: vehicles created at a spawn point, and the parachute drop shown in place.
  Prefab Tank, Helicopter, Police;
  Ref<GameObject> Parachute;

  void SetCountBarBG(TargetType type);

  // The references the protocol reads (scene objects, widgets, the form lists, the two layer masks).
  static void Bind(TypeBinder<GameplayModel>& b);
};

}  // namespace mech
