#include "platform/backend/sdl/sdl_presenter.h"

#include "platform/backend/sdl/gl_renderer.h"
#include "platform/core/engine.h"

namespace mech {

SdlPresenter::~SdlPresenter() { Close(); }

bool SdlPresenter::Open(Engine& engine, const WindowOptions& options) {
  if (!window_.Open(options)) return false;
  if (!engine.System<GlRenderer>().Attach(window_)) {
    window_.Close();
    return false;
  }
  engine_ = &engine;
  return true;
}

bool SdlPresenter::Frame(Engine& engine, double dt) {
  if (!window_.PumpEvents()) return false;
  engine.Frame(dt);
  window_.Present();
  return true;
}

void SdlPresenter::Close() {
  // The renderer's GL objects go while the context still exists.
  if (engine_) {
    if (auto* r = engine_->FindSystem<GlRenderer>()) r->Detach();
    engine_ = nullptr;
  }
  window_.Close();
}

}  // namespace mech
