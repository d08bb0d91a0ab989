#include "app/ports.h"

#include <chrono>
#include <fstream>
#include <iterator>

#include "app/start_time.h"
#include "platform/backend/sdl/sdl_presenter.h"
#include "platform/core/display.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/input/touch_controls.h"
#include "platform/ui/ui_input.h"

namespace mech::app {
namespace {

class HeadlessPresentation final : public Presentation {
 public:
  bool Frame(Engine& engine, double dt) override {
    engine.Frame(dt);
    NoteFirstFrame("headless");
    return true;
  }
  std::optional<std::string> Screenshot(const std::string&) override {
    return std::string("screenshots need a window; this run is headless");
  }
  bool hasWindow() const override { return false; }
};

// A window with sound and controllers. Interactive play runs on the real clock; scripted and
// screenshot runs keep the fixed frame length, so that they match a headless run frame for frame.
class WindowPresentation final : public Presentation {
 public:
  WindowPresentation(bool realTime, bool scripted, bool keepFrames)
      : realTime_(realTime), screenshots_(scripted), keepFrames_(keepFrames) {}
  bool Open(Engine& engine, const AppOptions& o) {
    // The stored choice, or the command line's for this run (display_settings.cpp); scripted and
    // screenshot runs never wait for the display's refresh.
    const DisplayState d = Display::current();
    WindowOptions w;
    w.width = d.width;
    w.height = d.height;
    w.fullscreen = d.fullscreen;
    w.vsync = realTime_ && d.vsync;
    w.keepFrames = keepFrames_;
    w.overlapFrames = !screenshots_;
    w.capturePointer = realTime_;  // a script or a screenshot run steers without the pointer
    if (!presenter_.Open(engine, w, true)) return false;
    // What the player chose stands as their choice even where this run does not wait for it.
    DisplayState shown = Display::current();
    shown.vsync = d.vsync;
    Display::Report(shown);
    return true;
  }
  bool Frame(Engine& engine, double dt) override {
    if (realTime_) {
      auto now = std::chrono::steady_clock::now();
      dt = started_ ? std::chrono::duration<double>(now - last_).count() : dt;
      last_ = now;
      started_ = true;
    }
    const bool open = presenter_.Frame(engine, dt);
    NoteFirstFrame("window");
    return open;
  }
  std::optional<std::string> Screenshot(const std::string& file) override {
    if (presenter_.Screenshot(file)) return std::nullopt;
    return "could not write the screenshot " + file;
  }
  bool hasWindow() const override { return true; }
  void Close() override { presenter_.Close(); }

 private:
  SdlPresenter presenter_;
  bool realTime_;
  bool screenshots_;  // only scripted and --screenshot runs take any
  bool keepFrames_;   // a copy of each frame, for runs that may take one
  bool started_ = false;
  std::chrono::steady_clock::time_point last_;
};

// A copy of every frame costs a window-sized buffer (3.5 MB at 1280x720) and a blit a frame, so a
// script keeps frames only if it may ask for a screenshot: a script file that never names the
// command does not; one read from standard input is not known in advance and does.
bool ScriptMayTakeScreenshots(const std::string& script) {
  if (script == "-") return true;
  std::ifstream in(script);
  if (!in) return true;  // the run reports the unreadable script itself
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return text.find("screenshot") != std::string::npos;
}

}  // namespace

std::unique_ptr<Presentation> MakePresentation(const AppOptions& o, Engine& engine) {
  if (o.headless) return std::make_unique<HeadlessPresentation>();
  bool realTime = !o.script && !o.screenshot && !o.dtGiven && o.benchFrames == 0;
  const bool keepFrames = o.screenshot || (o.script && ScriptMayTakeScreenshots(*o.script));
  auto window = std::make_unique<WindowPresentation>(realTime, o.screenshot || o.script, keepFrames);
  if (!window->Open(engine, o)) {
    Log::Error("could not open a window; running headless instead");
    return std::make_unique<HeadlessPresentation>();
  }
  return window;
}

DriverPorts MakeDriverPorts(Engine& engine, Presentation& presentation, double dt) {
  DriverPorts ports;
  ports.frame = [&engine, &presentation, dt] { presentation.Frame(engine, dt); };
  // A scripted key or button is the keyboard's, and hides the touch layer as a real one would; a
  // click on the touch layer is a tap, which shows it first (so a hidden button still clicks).
  ports.key = [](const std::string& name, bool down) {
    TouchControls::NoteDesktopInput();
    Input::FeedKey(name, down);
  };
  ports.button = [](const std::string& name, bool down) {
    TouchControls::NoteDesktopInput();
    Input::FeedButton(name, down);
  };
  ports.axis = [](const std::string& name, float value) { Input::SetAxisOverride(name, value); };
  ports.click = [&engine](const std::string& path) -> std::optional<std::string> {
    bool hiddenLayer = false;
    if (GameObject* go = engine.Find(path);
        go && go->GetComponentInParent<TouchLayout>() && !TouchControls::layerShown()) {
      hiddenLayer = true;
      TouchControls::NoteTouch();
    }
    ClickResult r = engine.System<UiInput>().Click(path);
    if (r) return std::nullopt;
    if (hiddenLayer) TouchControls::NoteDesktopInput();  // a tap that missed shows nothing
    return r.reason.empty() ? std::string("not clickable") : r.reason;
  };
  if (presentation.hasWindow())
    ports.screenshot = [&presentation](const std::string& f) { return presentation.Screenshot(f); };
  return ports;
}

}  // namespace mech::app
