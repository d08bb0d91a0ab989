/*
 * Leaves the level by loading a scene: the active one again, or scene 0 for the menu. The choice
 * of level travels through the stored level id, which LevelFlow reads during set-up.
 */
#include "gameplay/level_exit.h"

#include "ads/ads_utility.h"
#include "foundation/pref_keys.h"
#include "gameplay/mode_level.h"
#include "platform/store/prefs.h"

namespace mech {

void LevelExit::Expose(ConcernBinder<LevelExit>& b) {
  b.Op("Next", &LevelExit::Next).Op("Restart", &LevelExit::Restart).Op("Home", &LevelExit::Home);
}

void LevelExit::PlayClick() {
  if (model().ButtonClick) model().ButtonClick->Play();
}

void LevelExit::Next() {
  PlayClick();
  const GameplayController& g = hub();
  const ModeModel* mode = g.currentMode();
  const int levelCount = mode ? static_cast<int>(mode->levelControllers.size()) : 0;
  // Stored before the scene loads. With six levels in a row, id 4 stores 5 and reloads, while id 5
  // stores 6, if it exists, and goes to the menu.
  if (g.currentLevelID + 1 < levelCount) Prefs::SetInt(keys::kLevelId, g.currentLevelID + 1);
  // A mode's first few levels lead straight on (the campaign's first six); after them the menu
  // offers the choice.
  if (mode && g.currentLevelID + 1 < mode->levelsInARow)
    SceneManager::LoadScene(SceneManager::GetActiveSceneBuildIndex());
  else
    SceneManager::LoadScene(0);
  AdsUtility::hideBigBanner();
  AdsUtility::showBanner();
}

void LevelExit::Restart() {
  PlayClick();
  SceneManager::LoadScene(SceneManager::GetActiveSceneBuildIndex());
}

void LevelExit::Home() {
  PlayClick();
  SceneManager::LoadScene(0);
}

}  // namespace mech
