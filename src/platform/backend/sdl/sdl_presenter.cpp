#include "platform/backend/sdl/sdl_presenter.h"

#include "platform/audio/audio_system.h"
#include "platform/backend/sdl/gl_renderer.h"
#include "platform/backend/sdl/gl_ui.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/backend/sdl/sdl_input.h"
#include "platform/core/engine.h"
#include "platform/render/render_quality.h"

namespace mech {

SdlPresenter::~SdlPresenter() { Close(); }

bool SdlPresenter::Open(Engine& engine, const WindowOptions& options, bool devices) {
  // The fonts take about as long as the GL driver takes to start: the two overlap.
  gl::UiPainter::PrepareFontsInBackground();
  if (!window_.Open(options)) return false;
  if (!engine.System<GlRenderer>().Attach(window_)) {
    window_.Close();
    return false;
  }
  GlRenderer& renderer = engine.System<GlRenderer>();
  renderer.SetPresentsLate(options.overlapFrames && RenderQuality::IsSoftwareRasteriser(renderer.rendererName()));
  engine_ = &engine;
  if (devices) {
    devices_ = true;
    sdl::OpenInput();
    sdl::AttachAudio(engine);
  }
  return true;
}

bool SdlPresenter::Frame(Engine& engine, double dt) {
  if (!window_.PumpEvents()) return false;
  engine.Frame(dt);
  auto* renderer = engine.FindSystem<GlRenderer>();
  if (!renderer || !renderer->presentsLate()) window_.Present();
  return true;
}

void SdlPresenter::Close() {
  // The renderer's GL objects go while the context still exists, and the sound output before
  // the device it plays on.
  if (engine_) {
    if (auto* r = engine_->FindSystem<GlRenderer>()) r->Detach();
    if (devices_)
      if (auto* a = engine_->FindSystem<AudioSystem>()) a->SetOutput(nullptr);
    engine_ = nullptr;
  }
  if (devices_) {
    sdl::CloseAudio();
    sdl::CloseInput();
    devices_ = false;
  }
  window_.Close();
}

}  // namespace mech
