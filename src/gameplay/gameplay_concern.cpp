/*
 * Tells concerns whether a cutscene is running; without a CutsceneUI, none is.
 */
#include "gameplay/gameplay_concern.h"

#include "menu/cutscene_ui.h"

namespace mech {

bool GameplayConcern::CutsceneRunning() {
  CutsceneUI* cut = CutsceneUI::Instance();
  return cut && cut->isCutscene;
}

}  // namespace mech
