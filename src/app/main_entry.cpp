#include "app/main_entry.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include "ads/custom_analytics.h"
#include "app/advert_setup.h"
#include "app/automation_driver.h"
#include "app/game_setup.h"
#include "app/display_settings.h"
#include "app/options.h"
#include "app/ports.h"
#include "content/scene/store_notice.h"
#include "platform/core/runtime.h"
#include "platform/services/analytics_sdk.h"
#include "platform/services/local_notifications.h"
#include "platform/store/clock.h"
#include "platform/store/date_time.h"
#include "platform/store/prefs.h"

namespace mech::app {
namespace {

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

// Plays without a script: interactively in a window, or unattended with status lines.
int RunUnattended(Engine& engine, const AppOptions& o, Presentation& presentation, const GameHooks& hooks) {
  double nextStatus = 0.0;
  long long frames = 0;
  for (;;) {
    if (!presentation.Frame(engine, o.dt)) break;
    frames++;
    if (o.screenshot && frames >= o.frames) {
      if (auto err = presentation.Screenshot(*o.screenshot)) {
        Log::Error(*err);
        return 1;
      }
      Log::Info("screenshot written to " + *o.screenshot);
      return 0;
    }
    if (!presentation.hasWindow() && engine.time().gameTime >= nextStatus) {
      Log::Info("[status] " + (hooks.status ? hooks.status() : std::string()));
      nextStatus = engine.time().gameTime + 5.0;
    }
    if (o.quitAfter > 0.0 && engine.time().gameTime >= o.quitAfter) break;
  }
  return 0;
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
  if (o.screenshot && o.headless) {
    std::fprintf(stderr, "mechshift: --screenshot needs a window; drop --headless\n");
    return 2;
  }
  if (!o.headless && !o.deliverDueNotifications && !DisplayAvailable()) {
    if (o.screenshot) {
      std::fprintf(stderr, "mechshift: --screenshot needs a display (try xvfb-run)\n");
      return 2;
    }
    Log::Info("No display found: playing the autoplay demo headless (use --headless to silence this)");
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
  Prefs::Open(o.dataDir);
  if (o.deliverDueNotifications) {
    auto delivered = LocalNotifications::DeliverDue();
    for (const auto& n : delivered)
      std::printf("delivered %d: %s: %s\n", n.params.id, n.params.title.c_str(), n.params.message.c_str());
    if (delivered.empty()) std::printf("no notification is due\n");
    Prefs::Close();
    return 0;
  }
  ApplyDisplaySettings(o);
  Random::InitState(o.seed.value_or(static_cast<unsigned long long>(std::random_device{}())));

  Engine engine;
  engine.System<LocalNotificationPump>();
  GameHooks hooks = RegisterGame(o);
  SetUpAdverts(engine, o);
  std::unique_ptr<Presentation> presentation = MakePresentation(o, engine);
  if (!presentation) return 1;
  if (o.autoplay && hooks.setAutoplay) hooks.setAutoplay(true);
  content::InstallStoreNotice(engine);
  engine.LoadSceneNow(o.scene);

  int rc = o.script ? RunScript(engine, o, *presentation) : RunUnattended(engine, o, *presentation, hooks);
  presentation->Close();
  Prefs::Close();
  return rc;
}

}  // namespace mech::app
