#include "app/main_entry.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

#include "ads/custom_analytics.h"
#include "app/advert_setup.h"
#include "app/automation_driver.h"
#include "app/display_settings.h"
#include "app/frame_bench.h"
#include "app/game_setup.h"
#include "app/nav_cook.h"
#include "app/options.h"
#include "app/ports.h"
#include "content/city/city.h"
#include "content/scene/console_overlay.h"
#include "content/scene/store_notice.h"
#include "platform/audio/clip_library.h"
#include "platform/backend/sdl/gl_renderer.h"
#include "platform/core/runtime.h"
#include "platform/nav/navigation_world.h"
#include "platform/render/render_world.h"
#include "platform/services/analytics_sdk.h"
#include "platform/services/local_notifications.h"
#include "platform/store/clock.h"
#include "platform/store/data_dir.h"
#include "platform/store/date_time.h"
#include "platform/store/prefs.h"
#include "player/input_bindings.h"
#include "settings/player_settings.h"

namespace mech::app {
namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int signal) { g_stopSignal = signal; }

// Ctrl-C and SIGTERM end an unattended run at the next frame, so that it closes the store.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

constexpr double kStatusEverySeconds = 5.0;

// What the frame benchmark ran on, for its line: the window, the GL renderer and the 3D view's scale.
std::string BenchContext(Engine& engine) {
  std::string context = std::to_string(Screen::width()) + "x" + std::to_string(Screen::height());
  if (auto* r = engine.FindSystem<GlRenderer>()) context += ", " + r->BenchDescription();
  return context;
}

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Runs the automation script; the answers go to standard output, one line each.
int RunScript(Engine& engine, const AppOptions& o, Presentation& presentation) {
  std::istream* in = &std::cin;
  std::ifstream file;
  if (*o.script != "-") {
    file.open(*o.script);
    if (!file) {
      Log::Error("cannot read the script " + *o.script);
      return 2;
    }
    in = &file;
  }
  AutomationDriver driver(engine, MakeDriverPorts(engine, presentation, o.dt), o.dt);
  std::string line;
  while (!driver.quitRequested() && std::getline(*in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string answer = driver.Handle(line);
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  return 0;
}

// Plays without a script: interactively in a window, or unattended with status lines. Without a
// window the frames keep to the real clock (each frame's fixed length, slept out) unless the run
// is unpaced; the status line comes every few seconds of real time either way.
int RunUnattended(Engine& engine, const AppOptions& o, Presentation& presentation, const GameHooks& hooks) {
  using Clock = std::chrono::steady_clock;
  const bool paced = !presentation.hasWindow() && !o.unpaced;
  const auto started = Clock::now();
  auto frameDue = started;
  auto nextStatus = started;
  long long frames = 0;
  std::vector<double> benchFrameSeconds;
  auto lastFrameEnd = started;
  CpuTimes benchCpuStart = CpuTimes::Now();
  double benchTriangles = 0.0;
  CatchStopSignals();
  for (;;) {
    if (g_stopSignal) {
      Log::Status(std::string("stopped by ") + (g_stopSignal == SIGTERM ? "SIGTERM" : "Ctrl-C") +
                  "; progress is saved");
      break;
    }
    if (!presentation.Frame(engine, o.dt)) break;
    frames++;
    if (o.benchFrames > 0) {
      auto end = Clock::now();
      if (frames > o.benchWarmup) {
        benchFrameSeconds.push_back(std::chrono::duration<double>(end - lastFrameEnd).count());
        if (auto* r = engine.FindSystem<GlRenderer>()) benchTriangles += static_cast<double>(r->lastStats().triangles);
      }
      if (frames == o.benchWarmup) benchCpuStart = CpuTimes::Now();
      lastFrameEnd = end;
      if (static_cast<int>(benchFrameSeconds.size()) >= o.benchFrames) {
        FrameTimeSummary summary = Summarise(benchFrameSeconds);
        CpuTimes used = CpuTimes::Now() - benchCpuStart;
        summary.cpuMsPerFrame = used.processMs / o.benchFrames;
        summary.mainThreadMsPerFrame = used.mainThreadMs / o.benchFrames;
        summary.trianglesPerFrame = benchTriangles / o.benchFrames;
        std::printf("%s\n", FormatSummary(summary, o.benchWarmup, BenchContext(engine)).c_str());
        std::fflush(stdout);
        return 0;
      }
    }
    if (o.screenshot && frames >= o.frames) {
      if (auto err = presentation.Screenshot(*o.screenshot)) {
        Log::Error(*err);
        return 1;
      }
      Log::Status("screenshot written to " + *o.screenshot);
      return 0;
    }
    auto now = Clock::now();
    if (!presentation.hasWindow() && now >= nextStatus) {
      Log::Status("[status] " + (hooks.status ? hooks.status() : std::string()));
      nextStatus =
          now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kStatusEverySeconds));
    }
    if (o.quitAfter > 0.0 && engine.time().gameTime >= o.quitAfter) break;
    if (paced) {
      frameDue += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.dt));
      // A run that fell far behind (a slow machine, a stop in a debugger) picks up from now
      // instead of racing to catch up.
      if (now - frameDue > std::chrono::seconds(1)) frameDue = now;
      std::this_thread::sleep_until(frameDue);
    }
  }
  return 0;
}

// The engine's whole life: the window, the scene, the frames, and the teardown of everything.
int RunGame(const AppOptions& o) {
  Engine engine;
  ApplyDisplaySettings(o);
  // The city's walkable surface is the same on every start with the same layout: cooked with the
  // game's data, or baked once and read back from the data folder instead of running the bake again.
  engine.System<NavigationWorld>().SetCacheDirectory(ResolveDataDir(o.dataDir) / "navmesh-cache");
  engine.System<NavigationWorld>().SetShippedDirectory(ShippedNavigationFolder());
  engine.System<LocalNotificationPump>();
  GameHooks hooks = RegisterGame(o);
  SetUpAdverts(engine, o);
  std::unique_ptr<Presentation> presentation = MakePresentation(o, engine);
  if (!presentation) return 1;
  // After the window: the player's stored choice, then the command line, over the machine's default.
  settings::ReapplyStored("renderScale");
  settings::ReapplyStored("dynamicResolution");
  if (o.renderScale) engine.System<RenderWorld>().quality().renderScale = *o.renderScale;
  if (o.dynamicResolution) engine.System<RenderWorld>().quality().dynamicResolution = *o.dynamicResolution;
  if (o.instancing) engine.System<GlRenderer>().drawList.instancing = *o.instancing;
  if (o.occlusion) engine.System<GlRenderer>().drawList.occlusion = *o.occlusion;
  if (o.baseInstance) engine.System<GlRenderer>().baseInstance = *o.baseInstance;
  if (o.rasteriserCores && engine.FindSystem<GlRenderer>())
    engine.System<GlRenderer>().SetPlacesRasteriserThreads(*o.rasteriserCores);
  if (o.fillBudget) engine.System<GlRenderer>().fillBudget.enabled = *o.fillBudget;
  // Before any scene: the compiler's leftovers are then filled by the scenes' objects.
  if (auto* r = engine.FindSystem<GlRenderer>())
    r->PrepareLitPrograms(content::kCityDirectionalLights, content::kCityFog);
  if (o.autoplay && hooks.setAutoplay) hooks.setAutoplay(true);
  content::InstallStoreNotice(engine);
  content::InstallConsoleOverlay(engine);
  InstallInputBindings(engine);
  engine.LoadSceneNow(o.scene);

  int rc = o.script ? RunScript(engine, o, *presentation) : RunUnattended(engine, o, *presentation, hooks);
  presentation->Close();
  return rc;
}

}  // namespace

int MainEntry(int argc, char** argv) {
  std::string error;
  auto parsed = ParseOptions(argc, argv, error);
  if (!parsed) {
    std::fprintf(stderr, "mechshift: %s\n", error.c_str());
    return 2;
  }
  AppOptions o = *parsed;
  if (o.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("Mechshift %s\n", Application::version().c_str());
    return 0;
  }
  if (o.bakeNav) return CookNavigation(o, *o.bakeNav);
  if (o.screenshot && o.headless) {
    std::fprintf(stderr, "mechshift: --screenshot needs a window; drop --headless\n");
    return 2;
  }
  if (o.benchFrames > 0 && (o.headless || o.script)) {
    std::fprintf(stderr, "mechshift: --bench-frames times the window's frames; drop --headless and --script\n");
    return 2;
  }
  if (!o.headless && !o.deliverDueNotifications && !DisplayAvailable()) {
    if (o.screenshot || o.benchFrames > 0) {
      std::fprintf(stderr, "mechshift: %s needs a display (try xvfb-run)\n",
                   o.screenshot ? "--screenshot" : "--bench-frames");
      return 2;
    }
    Log::Status("No display found: playing the autoplay demo headless (use --headless to silence this)");
    o.headless = true;
    if (!o.script) o.autoplay = true;
  }

  Application::SetHeadless(o.headless);
  if (o.memoryMb) Application::SetSystemMemorySize(*o.memoryMb);
  if (o.now) {
    auto t = ParseIso(*o.now);
    if (!t) {
      std::fprintf(stderr, "mechshift: --now takes a local time like 2026-12-22T20:00:00\n");
      return 2;
    }
    Clock::SetNow(*t);
  }
  if (o.analytics) {
    try {
      AnalyticsSdk::SetSink(MakeAnalyticsFileSink(*o.analytics));
    } catch (const AnalyticsError& e) {
      std::fprintf(stderr, "mechshift: --analytics: %s\n", e.what());
      return 2;
    }
    CustomAnalytics::AnalyticsOKToUse = true;
  }
  // The game's sounds are made in code; a second core makes them while this one opens the store and
  // builds the first scene.
  if (!o.deliverDueNotifications) ClipLibrary::WarmUpInBackground();
  Prefs::Open(o.dataDir);
  Log::SetVerbose(o.verbose);
  Log::OpenFile(ResolveDataDir(o.dataDir) / "mechshift.log");
  if (o.deliverDueNotifications) {
    auto delivered = LocalNotifications::DeliverDue();
    for (const auto& n : delivered)
      std::printf("delivered %d: %s: %s\n", n.params.id, n.params.title.c_str(), n.params.message.c_str());
    if (delivered.empty()) std::printf("no notification is due\n");
    Prefs::Close();
    return 0;
  }
  Random::InitState(o.seed.value_or(static_cast<unsigned long long>(std::random_device{}())));

  // The scene is torn down inside, while this run's store is still open: what its objects read or
  // write on the way out belongs to this data folder, never to the default one.
  const int rc = RunGame(o);
  Prefs::Close();
  Log::CloseFile();
  return rc;
}

}  // namespace mech::app
