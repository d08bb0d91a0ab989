#pragma once
// How much the renderer draws, as the player chose it: unlike RenderSettings (a scene's looks,
// reset at every scene load) it lasts as long as the render world, so a choice made in the menu
// holds in every level.
namespace mech {

struct RenderQuality {
  // The 3D view's resolution as a fraction of the window's, 0.25..1; the UI is always drawn at the
  // window's own resolution.
  float renderScale = 1.0f;
  // Let the renderer lower and raise the scale (never above renderScale) to hold targetFrameMs.
  bool dynamicResolution = false;
  float targetFrameMs = 1000.0f / 60.0f;

  // The quality of the current engine's render world.
  static RenderQuality& Current();
};

}  // namespace mech
