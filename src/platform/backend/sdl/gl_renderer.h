#pragma once
// The OpenGL renderer: once attached to a window it draws, in the engine's Render phase, every
// enabled camera in depth order (sky or clear, lit meshes with fog, blob shadows, transparent
// meshes, particles), then the UI over the whole window.
#include <memory>

#include "platform/core/engine.h"

namespace mech {

class SdlWindow;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int meshesDrawn = 0;
  int particlesDrawn = 0;
  int uiVertices = 0;
};

class GlRenderer : public EngineSystem {
 public:
  explicit GlRenderer(Engine& engine);
  ~GlRenderer() override;

  // Compiles the shaders and hooks the frame; the window's GL context must be current.
  bool Attach(SdlWindow& window);
  void Detach();
  bool attached() const { return window_ != nullptr; }
  // One full frame into the window's back buffer (the Render hook calls this).
  void RenderFrame();
  const RenderStats& lastStats() const { return stats_; }

 private:
  struct Impl;
  Engine& engine_;
  SdlWindow* window_ = nullptr;
  int hook_ = 0;
  RenderStats stats_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mech
