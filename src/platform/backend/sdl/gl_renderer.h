#pragma once
// The OpenGL renderer: once attached to a window it draws, in the engine's Render phase, every
// enabled camera in depth order (sky or clear, lit meshes with fog, blob shadows, transparent
// meshes, particles), then the UI over the whole window.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/sdl/gl_frame_target.h"
#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/fill_budget.h"
#include "platform/render/render_settings.h"

namespace mech {

class SdlWindow;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int meshesDrawn = 0;
  int instancesDrawn = 0;  // opaque sub-meshes drawn through instanced batches
  int particlesDrawn = 0;
  int uiVertices = 0;
  int64_t triangles = 0;  // of the 3D view: meshes, shadows and particles
};

class GlRenderer : public EngineSystem {
 public:
  explicit GlRenderer(Engine& engine);
  ~GlRenderer() override;

  // Compiles the shaders and hooks the frame; the window's GL context must be current.
  bool Attach(SdlWindow& window);
  void Detach();
  bool attached() const { return window_ != nullptr; }
  // Builds now, not at a level's first frame, the instanced mesh programs that a world lit by this
  // many directional lights and this fog (none: no fog) asks for, every pattern near and far with
  // each number of point lights. Meant for before a level is built: a CPU rasteriser's compiler
  // leaves its scratch as holes in the heap, which the level's objects then fill instead of
  // leaving them resident and unused for the run (about 10 MB with the city's twenty variants).
  // Does nothing before Attach.
  void PrepareLitPrograms(int directionalLights, std::optional<FogMode> fog);
  // One full frame into the window's back buffer (the Render hook calls this).
  void RenderFrame();
  const RenderStats& lastStats() const { return stats_; }
  // How the draw list is built (instancing on or off, the batches' cell size).
  DrawListOptions drawList;
  // Instanced draws start at a base instance where the context has them (GL 4.2 or
  // GL_ARB_base_instance), so a draw does not re-point the instance attributes; off draws the
  // way a context without them does, the same picture.
  bool baseInstance = true;
  // Whether the last frame's instanced draws started at a base instance.
  bool drewWithBaseInstance() const;
  // Blended smoke and blob shadows kept to a budget of pixels (see fill_budget.h). Off by default:
  // in the frame benchmark's level the budget never binds and measured no gain on a CPU
  // rasteriser; it bounds the frames where smoke fills the view.
  struct FillBudget {
    bool enabled = false;
    ParticleBudget particles;
    ShadowBudget shadows;
  } fillBudget;
  bool fillBudgetActive() const { return fillBudget.enabled; }
  // The most point lights a draw adds up (0 to 4), the nearest of those that reach it. On a CPU
  // rasteriser each one is about a sixth of the shading work in every pixel of the draw (the
  // street's ground is one draw under every lamp in view): 2 takes that off, but loses the pools
  // of the lamps beyond the two nearest.
  int pointLightsPerDraw = 4;
  // The driver's GL_RENDERER string ("llvmpipe (LLVM 15.0.6, 256 bits)"), once attached.
  const std::string& rendererName() const { return rendererName_; }
  // The renderer and how the 3D view was drawn, for the frame benchmark's line.
  std::string BenchDescription() const;
  // Present each frame at the start of the next one's drawing instead of leaving it to the caller
  // (see WindowOptions::overlapFrames); the GL commands of a frame are flushed at its end, so the
  // driver's threads work on them while the game updates.
  void SetPresentsLate(bool on) { presentsLate_ = on; }
  bool presentsLate() const { return presentsLate_; }
  // On a CPU rasteriser with no core to spare, keep its threads off the main thread's core while it
  // works and lend them its core while it waits (see rasteriser_cores.h); on by default there,
  // off to compare. A no-op where its threads are not found.
  void SetPlacesRasteriserThreads(bool on);
  bool placesRasteriserThreads() const;
  // The fraction of the window's resolution the last frame's 3D view was drawn at.
  float viewScale() const { return viewScale_; }

 private:
  struct Impl;
  float NextViewScale(int windowWidth, int windowHeight);
  // Shows the frame drawn last time, if it waits to be shown.
  void PresentPending();
  static void KeepDriverBuffersMapped();
  // Stretches the offscreen 3D view over the window.
  void StretchView(gl::PixelSize view, gl::PixelSize window);
  Engine& engine_;
  SdlWindow* window_ = nullptr;
  int hook_ = 0;
  RenderStats stats_;
  std::string rendererName_;
  float viewScale_ = 1.0f;
  bool presentsLate_ = false;
  bool framePending_ = false;  // drawn and flushed, not yet presented
  std::unique_ptr<Impl> impl_;
};

}  // namespace mech
