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
  const GameplayModel& m = model();
  int levelCount = 0;
  if (g.currentModeID >= 0 && g.currentModeID < static_cast<int>(m.modes.size()) &&
      m.modes[static_cast<size_t>(g.currentModeID)])
    levelCount = m.modes[static_cast<size_t>(g.currentModeID)]->GetLevelCount();
  if (g.currentLevelID + 1 < levelCount) Prefs::SetInt(keys::kLevelId, g.currentLevelID + 1);
  // The campaign's first six levels lead straight on; later ones and the other modes go back
  // to the menu to choose.
  if (g.currentModeID != 0 || g.currentLevelID + 1 > 5)
    SceneManager::LoadScene(0);
  else
    SceneManager::LoadScene(SceneManager::GetActiveSceneBuildIndex());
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
