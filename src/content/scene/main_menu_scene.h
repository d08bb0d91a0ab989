#pragma once
// Scene 0, the main menu: the title over a turning stage, the consent dialog, the loading screen,
// robot selection with the skin shop on a lit turntable, mode selection and the level cards.
#include "gameplay/level_data.h"

namespace mech {
class Engine;
class GameObject;
class AnimationHandler;
class MainMenuController;
class MainMenuModel;
class PlayerSelectionModel;
}  // namespace mech

namespace mech::content {

void BuildMainMenuScene(Engine& engine, const LevelSet& levels);

// The parts, each in its own file.
struct MenuParts {
  Engine& engine;
  GameObject& canvas;
  MainMenuController& controller;
  MainMenuModel& model;
  const LevelSet& levels;
  AnimationHandler& animation;
};
void BuildSelectionScreen(MenuParts& parts, PlayerSelectionModel& selection, GameObject& stageRoot);
void BuildModeScreen(MenuParts& parts);
void BuildLevelScreens(MenuParts& parts);
// The daily bonus window, the next-bonus countdown, the coin fly, the free gift and the reminder.
void BuildRewards(MenuParts& parts);

}  // namespace mech::content
