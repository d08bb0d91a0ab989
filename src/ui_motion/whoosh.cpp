/*
 * Looks the clip up through the live controller instances on each call and keeps nothing, so
 * callers must be ready for a null result.
 */
#include "ui_motion/whoosh.h"

#include "gameplay/gameplay_controller.h"
#include "menu/main_menu_controller.h"

namespace mech {

AudioClipPtr SceneWhooshClip() {
  if (MainMenuController* menu = MainMenuController::Instance();
      menu && menu->mainMenuModel && menu->mainMenuModel->WhooshFX)
    return menu->mainMenuModel->WhooshFX;
  if (GameplayController* gc = GameplayController::Instance(); gc && gc->gameplayModel && gc->gameplayModel->WhooshFX)
    return gc->gameplayModel->WhooshFX;
  return nullptr;
}

}  // namespace mech
