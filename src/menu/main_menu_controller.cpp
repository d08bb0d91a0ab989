#include "menu/main_menu_controller.h"

namespace mech {

void MainMenuController::Bind(TypeBinder<MainMenuController>& b) {
  b.Field("mainMenuModel", &MainMenuController::mainMenuModel);
}

}  // namespace mech
