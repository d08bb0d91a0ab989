#pragma once
// A scene for looking at the city and the models: the whole city, one of each model placed in
// and around the central plaza, and a camera. Views: 0 the models on the plaza, 1 the city from
// above, 2 a street at eye level with a ramp up to a roof, 3 behind a robot as the player sees it.
namespace mech {
class Engine;
}

namespace mech::content {

void BuildCityPreviewScene(Engine& engine, int view = 0);

}  // namespace mech::content
