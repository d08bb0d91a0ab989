#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, resizable, with a fullscreen toggle
// (F11, Alt+Enter) and high-DPI drawable sizes. The Screen size the game reads is the drawable
// size in pixels. Every SDL event also goes to the input backend. While open it carries out the
// player's display requests (Display::Request) and reports what it got.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/display.h"

struct SDL_Window;

namespace mech {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // benchmarks and off-screen captures
  // Keep a copy of every presented frame for Screenshot; a window nobody photographs skips the
  // full-window copy each frame costs.
  bool keepFrames = true;
  // On a CPU rasteriser, show each frame only when the next one starts drawing, so that the game's
  // update runs while the driver's threads still fill the last frame's pixels (one frame more
  // latency for far more frames). Runs that take screenshots leave it off: they want the frame
  // they just drew.
  bool overlapFrames = false;
  // Capture the pointer when the game asks (CursorCapture). Scripted runs leave it alone and pass
  // its motion over, so the window's pointer never turns a camera the script is steering.
  bool capturePointer = true;
  std::string title = "Mechshift";

  // Reads --windowed, --fullscreen and --size WxH. Other arguments are left for the caller; an
  // unreadable value yields false and a message.
  bool Parse(const std::vector<std::string>& args, std::string* error = nullptr);
  static const char* Help();  // the lines for --help
};

class SdlWindow final : public DisplayBackend {
 public:
  SdlWindow() = default;
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window and its GL context; false (with a log line) when there is no display or no
  // OpenGL 3.3.
  bool Open(const WindowOptions& options);
  // Handles pending events; false once the user asked to quit.
  bool PumpEvents();
  // Shows the frame drawn since the last call (and keeps a copy for Screenshot).
  void Present();
  // Writes the last presented frame as a PNG.
  bool Screenshot(const std::string& pngPath) const;
  void Close();

  bool isOpen() const { return window_ != nullptr; }
  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  int drawableWidth() const { return drawableW_; }
  int drawableHeight() const { return drawableH_; }
  uint64_t presentedFrames() const { return presented_; }
  SDL_Window* handle() const { return window_; }

  void Apply(const DisplayState& wanted) override;
  std::vector<DisplayMode> Modes() const override;

 private:
  void RefreshSize();
  void KeepFrame();
  void SetSwapInterval(bool vsync);
  void ReportState();
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  DisplayState state_;  // what this window holds, as reported to Display
  bool capturePointer_ = true;
  int drawableW_ = 0, drawableH_ = 0;
  uint64_t presented_ = 0;
  bool keepFrames_ = true;
  // The copy of the last frame: a framebuffer the back buffer is blitted into before the swap.
  unsigned int keepFbo_ = 0, keepColor_ = 0;
  int keepW_ = 0, keepH_ = 0;
};

}  // namespace mech
