#pragma once
// The gameplay HUD and windows, wired into the gameplay model.
namespace mech {
class Engine;
class GameplayModel;
}  // namespace mech

namespace mech::content {

void BuildGameplayHud(Engine& engine, GameplayModel& model);

}  // namespace mech::content
