#pragma once
// Scenes for looking at the renderer: a lit street with buildings, a walking robot, a driving
// car, fire and smoke and a HUD (used by the screenshot check), and a heavier one for the render
// benchmark.
namespace mech {
class Engine;
}

namespace mech::content {

void BuildDemoScene(Engine& engine);
// The robots and a car up close, for checking models.
void BuildModelShowcase(Engine& engine);
// `meshCount` renderers spread over a city block, a camera and lights, and a full HUD.
void BuildRenderBenchScene(Engine& engine, int meshCount);

}  // namespace mech::content
