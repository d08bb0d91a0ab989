#pragma once
// How much the renderer draws, as the player chose it: unlike RenderSettings (a scene's looks,
// reset at every scene load) it lasts as long as the render world, so a choice made in the menu
// holds in every level.
#include <string_view>

namespace mech {

struct RenderQuality {
  static constexpr float kMinRenderScale = 0.25f;

  // The 3D view's resolution as a fraction of the window's, 0.25..1; the UI is always drawn at the
  // window's own resolution.
  float renderScale = 1.0f;
  // Let the renderer lower and raise the scale (never above renderScale) to hold targetFrameMs.
  bool dynamicResolution = false;
  float targetFrameMs = 1000.0f / 60.0f;
  // The lowest scale dynamic resolution goes to: below about half the picture turns to mush.
  float minDynamicScale = 0.5f;

  // The quality of the current engine's render world.
  static RenderQuality& Current();

  // Mesa's CPU rasterisers (llvmpipe, softpipe, swr) and other drivers that name themselves software.
  static bool IsSoftwareRasteriser(std::string_view glRenderer);
  // What a machine starts with before the player chooses: a CPU rasteriser pays for every pixel
  // of the 3D view, so there the view follows the frame time (dynamic resolution on); a GPU draws
  // the full window.
  static RenderQuality DefaultFor(std::string_view glRenderer);
  // DefaultFor the renderer the current engine draws with, once it has opened its window (a plain
  // RenderQuality before, and headless): what "reset to defaults" returns to.
  static RenderQuality& MachineDefault();

  bool operator==(const RenderQuality&) const = default;
};

}  // namespace mech
