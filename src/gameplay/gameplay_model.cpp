/*
 * Publishes the scene's references by name and swaps the background of the target counter. Bind
 * pairs each published name with a member, so a caller reads whatever reference the scene holds at
 * that moment. The model keeps no state that changes through these functions, apart from the image
 * that SetCountBarBG alters.
 */
#include "gameplay/gameplay_model.h"

#include "gameplay/mode_level.h"
#include "platform/core/binding_json.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/kits/timeline/timeline_player.h"
#include "player/player_controller.h"

namespace mech {

// Each string is the name callers look up, separate from the C++ member it points at: changing a
// string breaks those callers, while a new member stays unreachable by name until it gets an entry
// here. Left out on purpose of the list's type are the sprites, prefabs and audio clips, together
// with the `players` map. The audio sources, the flat `playersList` and the two layer masks are
// included, so a form can be found by name through the list but not through the map.
void GameplayModel::Bind(TypeBinder<GameplayModel>& b) {
  b.Field("UILevelComplete", &GameplayModel::UILevelComplete)
      .Field("UILevelCongrats", &GameplayModel::UILevelCongrats)
      .Field("UILevelFail", &GameplayModel::UILevelFail)
      .Field("UIObjective", &GameplayModel::UIObjective)
      .Field("UIPause", &GameplayModel::UIPause)
      .Field("UIWarningLevelBoss", &GameplayModel::UIWarningLevelBoss)
      .Field("UIAdLoading", &GameplayModel::UIAdLoading)
      .Field("UITransformationFade", &GameplayModel::UITransformationFade)
      .Field("UILoading", &GameplayModel::UILoading)
      .Field("ConvertToRobotButton", &GameplayModel::ConvertToRobotButton)
      .Field("ConvertToCarButton", &GameplayModel::ConvertToCarButton)
      .Field("ConvertToFlyButton", &GameplayModel::ConvertToFlyButton)
      .Field("ConvertToAnimalButton", &GameplayModel::ConvertToAnimalButton)
      .Field("CoinAddObject", &GameplayModel::CoinAddObject)
      .Field("JumpButton", &GameplayModel::JumpButton)
      .Field("FinalGroundSlamParticle", &GameplayModel::FinalGroundSlamParticle)
      .Field("miniMap", &GameplayModel::miniMap)
      .Field("FadeImage", &GameplayModel::FadeImage)
      .Field("playerHealthFiller", &GameplayModel::playerHealthFiller)
      .Field("ObjectiveText", &GameplayModel::ObjectiveText)
      .Field("YouWonCongratulateText", &GameplayModel::YouWonCongratulateText)
      .Field("TargetCountText", &GameplayModel::TargetCountText)
      .Field("CoinCountText", &GameplayModel::CoinCountText)
      .Field("WarningTextComponent", &GameplayModel::WarningTextComponent)
      .Field("LFT", &GameplayModel::LFT)
      .Field("LCT", &GameplayModel::LCT)
      .Field("LevelCoinsText", &GameplayModel::LevelCoinsText)
      .Field("gameplayUI", &GameplayModel::gameplayUI)
      .Field("TargetCountBG", &GameplayModel::TargetCountBG)
      .Field("gameplayCutscene", &GameplayModel::gameplayCutscene)
      .Field("cutsceneTimeline", &GameplayModel::cutsceneTimeline)
      .Field("GrabEnemy", &GameplayModel::GrabEnemy)
      .Field("AirRaid", &GameplayModel::AirRaid)
      .Field("JumpSprite", &GameplayModel::JumpSprite)
      .Field("CarCamera", &GameplayModel::CarCamera)
      .Field("thirdPersonCamera", &GameplayModel::thirdPersonCamera)
      .Field("FlyingCamera", &GameplayModel::FlyingCamera)
      .Field("TransformationCameraLayers", &GameplayModel::TransformationCameraLayers)
      .Field("TrafficMask", &GameplayModel::TrafficMask)
      .Field("ButtonClick", &GameplayModel::ButtonClick)
      .Field("Music", &GameplayModel::Music)
      .Field("SuccessFX", &GameplayModel::SuccessFX)
      .Field("FailureFX", &GameplayModel::FailureFX)
      .Field("TypeWriterFX", &GameplayModel::TypeWriterFX)
      .Field("GroundSlamFX", &GameplayModel::GroundSlamFX)
      .Field("PauseVoiceOvers", &GameplayModel::PauseVoiceOvers)
      .Field("VoiceOverSource", &GameplayModel::VoiceOverSource)
      .Field("CongratulationStrings", &GameplayModel::CongratulationStrings)
      .Field("thirdPersonObjects", &GameplayModel::thirdPersonObjects)
      .Field("CarObjects", &GameplayModel::CarObjects)
      .Field("FlyingObjects", &GameplayModel::FlyingObjects)
      .Field("DancingRobots", &GameplayModel::DancingRobots)
      .Field("playersList", &GameplayModel::playersList)
      .Field("modes", &GameplayModel::modes)
      .Field("Parachute", &GameplayModel::Parachute);
}

// Enemy targets get the kill sprite, and every other target type shares the general target sprite,
// so a new type needs no change here unless it wants its own picture. Without a background image
// the call does nothing. The sprite is assigned before SetNativeSize so that the size is taken
// from the new picture and not from the one it replaces.
void GameplayModel::SetCountBarBG(TargetType type) {
  if (!TargetCountBG) return;
  TargetCountBG->sprite = type == TargetType::Enemy ? killCountSprite : targetCountSprite;
  TargetCountBG->SetNativeSize();
}

}  // namespace mech
