#pragma once
// The windowed frame in one object: window, renderer, input and sound, and the order of a frame
// (events, the engine's frame with its Render phase, present). A game loop or the automation driver only calls
// Frame; Screenshot writes the last presented frame.
#include <string>

#include "platform/backend/sdl/sdl_window.h"

namespace mech {

class Engine;

class SdlPresenter {
 public:
  ~SdlPresenter();
  // Opens the window and attaches the GL renderer to `engine`; false when either fails. With
  // `devices`, controllers and the sound device are opened too (a missing one is only logged).
  bool Open(Engine& engine, const WindowOptions& options, bool devices = true);
  // False once the player closed the window (the engine frame is then not run).
  bool Frame(Engine& engine, double dt);
  bool Screenshot(const std::string& pngPath) const { return window_.Screenshot(pngPath); }
  void Close();
  SdlWindow& window() { return window_; }

 private:
  SdlWindow window_;
  Engine* engine_ = nullptr;
  bool devices_ = false;
};

}  // namespace mech
