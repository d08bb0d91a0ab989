/*
 * Owns the SDL window and its GL context from Open to Close and passes changes on to the rest of
 * the program. A size change ends in RefreshSize, which updates Screen; a change of mode, vsync or
 * windowed size ends in ReportState, which hands state_ to Display. In a frame, PumpEvents comes
 * first, then the drawing, then Present, which stores the copy that Screenshot reads later. The GL
 * calls expect this window's context to be current.
 */
#include "platform/backend/sdl/sdl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>

#include "platform/backend/sdl/png_writer.h"
#include "platform/backend/sdl/sdl_input.h"
#include "platform/core/application.h"
#include "platform/core/log.h"

namespace mech {

// Arguments take effect as they are read: a later one overrides an earlier one, and when a bad
// --size returns false, the options before it have already been applied.
bool WindowOptions::Parse(const std::vector<std::string>& args, std::string* error) {
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& a = args[i];
    if (a == "--windowed") {
      fullscreen = false;
    } else if (a == "--fullscreen") {
      fullscreen = true;
    } else if (a == "--size" || a.rfind("--size=", 0) == 0) {
      // The two-word form consumes the next argument whatever it is; with nothing after --size the
      // value is empty and fails the check below. The 7 is the length of "--size=", so
      // "--size=800x600" leaves "800x600".
      std::string value = a == "--size" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(7);
      int w = 0, h = 0;
      char tail = 0;
      // The trailing %c catches leftovers: "1280x720" fills two fields and passes, "1280x720p"
      // fills three and is refused, "1280" fills only one. Both sides must lie within 64 to 16384
      // before either is stored.
      if (std::sscanf(value.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384) {
        if (error) *error = "--size wants WIDTHxHEIGHT, for example --size 1280x720 (got \"" + value + "\")";
        return false;
      }
      width = w;
      height = h;
    }
  }
  return true;
}

const char* WindowOptions::Help() {
  return "  --windowed           play in a window (the default)\n"
         "  --fullscreen         play full screen (F11 or Alt+Enter toggles)\n"
         "  --size WxH           window size in pixels, for example 1280x720\n";
}

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowOptions& options) {
  // Opening an open window changes nothing, even when the options differ.
  if (window_) return true;
  capturePointer_ = options.capturePointer;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("no display: ") + SDL_GetError());
    return false;
  }
  // SDL uses these attributes when it creates the window and the context, so they have to be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  keepFrames_ = options.keepFrames;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    Log::Error(std::string("could not open a window: ") + SDL_GetError());
    // Close would skip this shutdown because window_ is null, so the call that balances
    // SDL_InitSubSystem is made here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::Error(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    // The window exists by now, so Close destroys it and releases the subsystems.
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SetSwapInterval(options.vsync);
  fullscreen_ = options.fullscreen;
  // Keeps the windowed size that was asked for, even when opening full screen; RefreshSize
  // measures the real drawable separately.
  state_ = {options.fullscreen, options.width, options.height, options.vsync};
  RefreshSize();
  Display::Attach(this);
  ReportState();
  Log::Info(std::string("window ") + std::to_string(drawableW_) + "x" + std::to_string(drawableH_) + ", " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

void SdlWindow::SetSwapInterval(bool vsync) {
  // Adaptive sync first, then plain vsync; either may be refused (Xvfb has neither), and the
  // request still stands as the player's choice.
  if (vsync) {
    // -1 asks for adaptive sync, where a late frame is swapped at once instead of waiting for the
    // next refresh. A non-zero result means it was refused.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
}

void SdlWindow::ReportState() {
  state_.fullscreen = fullscreen_;
  Display::Report(state_);
}

// Vsync and size go into state_ before SetFullscreen, because that call may report state_ itself.
// A size requested while full screen is only remembered; the window is not resized.
void SdlWindow::Apply(const DisplayState& wanted) {
  if (!window_) return;
  if (wanted.vsync != state_.vsync) SetSwapInterval(wanted.vsync);
  state_.vsync = wanted.vsync;
  state_.width = wanted.width;
  state_.height = wanted.height;
  SetFullscreen(wanted.fullscreen);
  // Tests the mode actually reached, not the one requested, so a refused switch to windowed mode
  // does not resize a full-screen window.
  if (!fullscreen_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != wanted.width || h != wanted.height) {
      SDL_SetWindowSize(window_, wanted.width, wanted.height);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      RefreshSize();
    }
  }
  ReportState();
}

// Lists sizes for the display that holds the window, from 640x360 up to the desktop size where
// that is known. On a 1920x1080 desktop a 2560x1440 mode is dropped. If nothing remains, the
// desktop size is the single choice.
std::vector<DisplayMode> SdlWindow::Modes() const {
  std::vector<DisplayMode> modes;
  if (!window_) return modes;
  int display = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode desktop{};
  bool bounded = SDL_GetDesktopDisplayMode(display, &desktop) == 0;
  int count = SDL_GetNumDisplayModes(display);
  // SDL returns a negative count on failure, which simply skips the loop.
  for (int i = 0; i < count; i++) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(display, i, &m) != 0 || m.w < 640 || m.h < 360) continue;
    // A window larger than the desktop could not be seen whole.
    if (bounded && (m.w > desktop.w || m.h > desktop.h)) continue;
    DisplayMode mode{m.w, m.h};
    // SDL lists a size again for each refresh rate, so 1920x1080 at 60 and 144 Hz would otherwise
    // appear twice.
    if (std::find(modes.begin(), modes.end(), mode) == modes.end()) modes.push_back(mode);
  }
  if (modes.empty() && bounded) modes.push_back({desktop.w, desktop.h});
  return modes;  // SDL lists them largest first
}

// Publishes the drawable size with a DPI. When SDL gives no usable DPI, it is derived from pixels
// per window unit: 2560 pixels across a 1280-unit window give 96 * 2560 / 1280 = 192.
void SdlWindow::RefreshSize() {
  SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  float dpi = 96.0f;
  float ddpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f)
    dpi = ddpi;
  else if (windowW > 0)
    dpi = 96.0f * static_cast<float>(drawableW_) / static_cast<float>(windowW);
  Screen::Set(drawableW_, drawableH_, dpi);
}

// fullscreen_ changes only when SDL accepts the switch, but size and state are reported either
// way, so Display hears the mode in effect.
void SdlWindow::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
  RefreshSize();
  ReportState();
}

// A quit event does not end the loop: the remaining events are still handled and false is returned
// afterwards. Without a window the answer is false at once.
bool SdlWindow::PumpEvents() {
  if (!window_) return false;
  bool keepGoing = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) keepGoing = false;
    // SIZE_CHANGED also follows resizes made by the program, while RESIZED comes only for those
    // from outside. Both refresh the drawable, but only the second updates the windowed size.
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
      RefreshSize();
      // A window the player dragged to a new size keeps that size as its own.
      if (!fullscreen_ && e.window.event == SDL_WINDOWEVENT_RESIZED) {
        SDL_GetWindowSize(window_, &state_.width, &state_.height);
        ReportState();
      }
    }
    // Repeats are skipped, or holding F11 would flip the mode back and forth. The key press still
    // reaches the input backend below.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      bool altEnter = e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT);
      if (e.key.keysym.sym == SDLK_F11 || altEnter) SetFullscreen(!fullscreen_);
    }
    // A run that leaves the pointer alone also leaves its motion out: it would turn the camera.
    if (e.type == SDL_MOUSEMOTION && !capturePointer_) continue;
    sdl::HandleInputEvent(e);
  }
  if (capturePointer_) sdl::ApplyCursorCapture();
  return keepGoing;
}

// Copies the back buffer into an off-screen framebuffer of the same size. The storage is reused
// until the drawable changes size or Close has zeroed its name.
void SdlWindow::KeepFrame() {
  if (keepW_ != drawableW_ || keepH_ != drawableH_ || !keepFbo_) {
    if (keepFbo_) glDeleteFramebuffers(1, &keepFbo_);
    if (keepColor_) glDeleteRenderbuffers(1, &keepColor_);
    glGenRenderbuffers(1, &keepColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, keepColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, drawableW_, drawableH_);
    glGenFramebuffers(1, &keepFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, keepFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keepColor_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    keepW_ = drawableW_;
    keepH_ = drawableH_;
  }
  // After the swap the back buffer's content is undefined, so the copy is taken before it.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keepFbo_);
  glBlitFramebuffer(0, 0, drawableW_, drawableH_, 0, 0, drawableW_, drawableH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SdlWindow::Present() {
  if (!window_) return;
  if (keepFrames_) KeepFrame();
  SDL_GL_SwapWindow(window_);
  presented_++;
}

// Reads the kept copy at its own size, keepW_ by keepH_, so a resize since the last Present does
// not disturb it.
bool SdlWindow::Screenshot(const std::string& pngPath) const {
  if (!keepFrames_) {
    Log::Error("this window keeps no frames to take a screenshot of");
    return false;
  }
  if (!window_ || !keepFbo_ || presented_ == 0) {
    Log::Error("no frame to take a screenshot of");
    return false;
  }
  // Four bytes per pixel: 1280x720 takes 3,686,400 bytes. The cast comes first so that the product
  // is computed in size_t, not int.
  std::vector<uint8_t> pixels(static_cast<size_t>(keepW_) * keepH_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, keepFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, keepW_, keepH_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom-up; PNG rows top-down. The frame is opaque whatever alpha was drawn.
  std::vector<uint8_t> flipped(pixels.size());
  size_t row = static_cast<size_t>(keepW_) * 4;
  // Output row y comes from row keepH_ - 1 - y: with 720 rows, row 0 is taken from row 719.
  for (int y = 0; y < keepH_; y++)
    std::copy_n(&pixels[static_cast<size_t>(keepH_ - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (!WritePng(pngPath, keepW_, keepH_, flipped)) return false;
  Log::Info("screenshot " + pngPath);
  return true;
}

// Can be called repeatedly, which the destructor relies on. The GL objects go before the context
// that owns them, and the context before the window. Zeroed names make KeepFrame build new storage
// after a later Open.
void SdlWindow::Close() {
  if (context_) {
    if (keepFbo_) glDeleteFramebuffers(1, &keepFbo_);
    if (keepColor_) glDeleteRenderbuffers(1, &keepColor_);
    keepFbo_ = keepColor_ = 0;
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) {
    Display::Detach(this);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

}  // namespace mech
