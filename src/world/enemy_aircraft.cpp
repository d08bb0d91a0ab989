/*
 * Hooks the flight pilot's think step and sets its target anew each time, so a change of form is
 * followed; with no player the earlier target stays.
 */
#include "world/enemy_aircraft.h"

#include "gameplay/gameplay_controller.h"
#include "platform/core/hook_table.h"
#include "platform/kits/controllers/flight_ai.h"
#include "player/player_controller.h"

namespace mech::enemy_aircraft {

void Install(Engine& engine) {
  HookTable::Of(engine).Set(FlightAI::thinkHook, [](FlightAI& ai) {
    GameplayController* gc = GameplayController::Instance();
    if (gc && gc->currentPlayerController) ai.target = Ref<Transform>(&gc->currentPlayerController->transform());
  });
}

}  // namespace mech::enemy_aircraft
