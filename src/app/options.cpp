/*
 * Turns the command line into an AppOptions value, or into one error message. ParseOptions walks
 * the arguments from left to right; an option with a value pulls in the next argument, and where
 * limits apply the value is checked before it is stored. The first bad argument ends the parse. A
 * repeated option overwrites the earlier one. Conflicts between options, such as --screenshot with
 * --headless, are left to MainEntry, which also prints the usage text.
 */
#include "app/options.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

namespace mech::app {
namespace {

constexpr double kMinFrameSeconds = 1e-4;
// The error text of --quit-after spells this limit out by hand, as the one of --dt does with the
// floor above, so change them together.
constexpr double kMaxQuitAfterSeconds = 1e8;

// The whole string must be a decimal number: "12" passes, while "12x" stops at the x and fails. A
// number too large for long long comes back as the nearest limit with a true result, so range
// checks are the caller's job. A failed parse may still have written to out.
bool ParseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0';
}

// Works like ParseInt, but strtod also reads exponents and the words "nan" and "inf", so a true
// result does not promise a finite number.
bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}

// The renderer's switches that read "on" or "off"; null when `flag` is none of them.
std::optional<bool>* OnOffSwitch(AppOptions& o, const std::string& flag) {
  // The pointer leads into o itself, so it is valid only as long as that object. An optional that
  // is never assigned means the switch was not given, which differs from "off": RunGame then
  // leaves the renderer's own setting as it is.
  if (flag == "--dynamic-resolution") return &o.dynamicResolution;
  if (flag == "--instancing") return &o.instancing;
  if (flag == "--occlusion") return &o.occlusion;
  if (flag == "--fill-budget") return &o.fillBudget;
  if (flag == "--base-instance") return &o.baseInstance;
  if (flag == "--rasteriser-cores") return &o.rasteriserCores;
  return nullptr;
}

}  // namespace

std::string UsageText() {
  // The raw string ends at the first closing parenthesis followed by a double quote, so the text
  // must not contain that pair. Limits and defaults are typed in by hand and have to follow the
  // checks in ParseOptions and the initial values in AppOptions.
  return R"(Usage: mechshift [options]

Plays Mechshift. With a display it opens a window; without one (or with --headless) it runs
the game without graphics or sound.

Window:
  --windowed            play in a window (the default)
  --fullscreen          play full screen (F11 or Alt+Enter toggles)
  --size WxH            window size, e.g. 1600x900
  --screenshot FILE     write what the window shows to FILE (PNG) after --frames frames, then quit
  --frames N            frames to run before the screenshot (default 120)
  --fps                 show the frame time and frames per second on screen
  --bench-frames N      time N frames in the window after a warm-up, print their p50, p99 and
                        frame rate, then quit (fixed frame length, no vsync; docs/performance.md)
  --bench-warmup N      frames before the timed ones (default 300)
  --render-scale S      draw the 3D view at S (0.25 to 1) of the window's resolution; the UI
                        stays sharp
  --dynamic-resolution on|off
                        lower and raise the 3D view's resolution to hold 60 frames a second
                        (on by default where OpenGL draws on the CPU, e.g. llvmpipe)
  --instancing on|off   draw repeated meshes in instanced batches (default on; off to compare)
  --occlusion on|off    leave out what is wholly behind buildings (default on; off to compare)
  --fill-budget on|off  keep blended smoke and blob shadows to a pixel budget (default off)
  --base-instance on|off
                        start instanced draws at a base instance where OpenGL has them
                        (default on; off draws as a context without them does, to compare)
  --rasteriser-cores on|off
                        on a CPU rasteriser with no core to spare, keep its threads off the
                        main thread's core while it works (default on; off to compare)

Automation:
  --headless            no window, no audio device
  --script FILE         read automation commands (JSON lines) from FILE, or - for standard input
  --autoplay            let the bot play the level
  --seed N              seed of the random source
  --dt S                real seconds per frame in headless and scripted runs (default 1/60)
  --quit-after S        stop after S seconds of game time
  --unpaced             a headless demo runs as fast as it can (it plays at real time otherwise)
  --verbose             every console line on the terminal (it shows status, warnings and errors
                        otherwise; every line goes to mechshift.log in the data folder)
  --data-dir DIR        folder of the stored settings (also MECHSHIFT_DATA_DIR)
  --memory-mb N         device memory the game sees, in MB
  --now ISO             wall clock at start, local time, e.g. 2026-12-22T20:00:00
  --scene N             scene to start in (0 main menu, 1 gameplay, 7-10 test grounds of
                        the robot, car, jet and animal forms)
  --levels FILE         level data (default: the shipped data/levels.json)
  --analytics FILE      record the game's analytics events in FILE, one JSON line each
                        (off by default: no event is sent anywhere)

Adverts (a simulated advert network; identifiers from data/adverts.json):
  --ads-fill F          share of advert loads that fill, 0 to 1 (default 1)
  --ads-latency S       real seconds before the network answers a load (default 0.5)
  --ads-seed N          which loads miss, for a fill below 1 (default 1)
  --ads-autoclose S     close a full-screen advert by itself after S real seconds
                        (default: wait for its close button; autoplay runs use 6)
  --ads-config FILE     the advert identifiers of this deployment (JSON)

Reminders:
  --deliver-due-notifications
                        show the reminders that have come due (on the desktop, or in the
                        log without a notification daemon) and exit; for a timer or cron
                        job while the game is closed (uses --data-dir and --now)

Building:
  --bake-nav FOLDER     bake the walkable surface of every scene into FOLDER and exit (the build
                        does it into data/navmesh, so a first start need not bake)

  --help                this text
  --version             the version
)";
}

// Returns null with error set on the first bad argument, and leaves error untouched on success.
// The walk does not stop at --help or --version, so "--help --nonsense" is still refused for its
// second word.
std::optional<AppOptions> ParseOptions(int argc, char** argv, std::string& error) {
  AppOptions o;
  // Moves the caller's index on, so that the loop does not read the value as an option. The next
  // word is taken whatever it looks like: that lets "--script -" through, but "--script
  // --headless" also takes "--headless" as the file name.
  auto need = [&](int& i, const char* flag) -> std::optional<std::string> {
    if (i + 1 >= argc) {
      error = std::string(flag) + " needs a value";
      return std::nullopt;
    }
    return std::string(argv[++i]);
  };
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    // Fresh for each argument, so no number carries over from an earlier option.
    long long n = 0;
    double d = 0;
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--deliver-due-notifications")
      o.deliverDueNotifications = true;
    else if (a == "--headless")
      o.headless = true;
    else if (a == "--windowed") {
      // Both flags are written each time, so they stay opposites and the last of --windowed and
      // --fullscreen wins. displayModeGiven records that the command line made a choice at all.
      o.windowed = true;
      o.fullscreen = false;
      o.displayModeGiven = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
      o.windowed = false;
      o.displayModeGiven = true;
    } else if (a == "--autoplay")
      o.autoplay = true;
    else if (a == "--fps")
      o.fps = true;
    else if (a == "--verbose")
      o.verbose = true;
    else if (a == "--unpaced")
      o.unpaced = true;
    else if (a == "--size") {
      auto v = need(i, "--size");
      if (!v) return std::nullopt;
      int w = 0, h = 0;
      // Both numbers must convert: "1600x900" gives 2, while "1600" gives 1 and is refused. The
      // smallest size taken is 160x120 and neither side may pass 16384.
      if (std::sscanf(v->c_str(), "%dx%d", &w, &h) != 2 || w < 160 || h < 120 || w > 16384 || h > 16384) {
        error = "--size takes WxH, e.g. 1280x720";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
      o.sizeGiven = true;
    } else if (a == "--script") {
      auto v = need(i, "--script");
      if (!v) return std::nullopt;
      std::error_code ec;
      // On Linux a folder can be opened as a file stream and then yields no lines, which would
      // look like an empty script that ran well. A missing file is not caught here, because
      // is_directory is simply false for it; RunScript reports it when it opens the file.
      if (*v != "-" && std::filesystem::is_directory(*v, ec)) {
        error = "--script " + *v + " is a folder; give a file of commands, or - for standard input";
        return std::nullopt;
      }
      o.script = *v;
    } else if (a == "--seed") {
      auto v = need(i, "--seed");
      if (!v) return std::nullopt;
      // The sign is checked before the cast, which would turn -1 into the largest unsigned value.
      // As the number passes through a signed type, seeds go up to 2^63 - 1.
      if (!ParseInt(*v, n) || n < 0) {
        error = "--seed takes a whole number";
        return std::nullopt;
      }
      o.seed = static_cast<unsigned long long>(n);
    } else if (a == "--dt") {
      auto v = need(i, "--dt");
      if (!v) return std::nullopt;
      // Written so that NaN fails too; below the floor a frame advances no visible time and a run never ends.
      if (!ParseDouble(*v, d) || !(d >= kMinFrameSeconds && d <= 1)) {
        error = "--dt takes seconds from 0.0001 to 1";
        return std::nullopt;
      }
      o.dt = d;
      // Lets later code tell a frame length that was asked for from the default, even when the two
      // are equal.
      o.dtGiven = true;
    } else if (a == "--quit-after") {
      auto v = need(i, "--quit-after");
      if (!v) return std::nullopt;
      // Uses the same NaN-proof form as --dt. Zero is accepted and means no time limit, since
      // RunUnattended only compares the game time when the value is above 0.
      if (!ParseDouble(*v, d) || !(d >= 0 && d <= kMaxQuitAfterSeconds)) {
        error = "--quit-after takes seconds from 0 to 100000000";
        return std::nullopt;
      }
      o.quitAfter = d;
    } else if (a == "--bake-nav") {
      auto v = need(i, "--bake-nav");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--bake-nav needs a folder";
        return std::nullopt;
      }
      // The folder need not exist yet, as CookNavigation creates it along with its parents.
      o.bakeNav = *v;
    } else if (a == "--data-dir") {
      auto v = need(i, "--data-dir");
      if (!v) return std::nullopt;
      // An empty value is a script's unset variable, not a wish for the default folder.
      if (v->empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
      o.dataDir = *v;
    } else if (a == "--memory-mb") {
      auto v = need(i, "--memory-mb");
      if (!v) return std::nullopt;
      // The shift binds tighter than the comparison, so the upper limit is 16777216, which an int
      // holds without loss.
      if (!ParseInt(*v, n) || n <= 0 || n > 1 << 24) {
        error = "--memory-mb takes a positive number";
        return std::nullopt;
      }
      o.memoryMb = static_cast<int>(n);
    } else if (a == "--now") {
      auto v = need(i, "--now");
      if (!v) return std::nullopt;
      // Kept as text here; MainEntry parses it and ends with code 2 if it is not a valid local
      // time.
      o.now = *v;
    } else if (a == "--scene") {
      auto v = need(i, "--scene");
      if (!v) return std::nullopt;
      // Checks only the range of the index, not whether a scene is registered under it.
      if (!ParseInt(*v, n) || n < 0 || n > 99) {
        error = "--scene takes a build index (0 main menu, 1 gameplay, 7-10 the form test grounds)";
        return std::nullopt;
      }
      o.scene = static_cast<int>(n);
      o.sceneGiven = true;
    } else if (a == "--analytics") {
      auto v = need(i, "--analytics");
      if (!v) return std::nullopt;
      o.analytics = *v;
    } else if (a == "--levels") {
      auto v = need(i, "--levels");
      if (!v) return std::nullopt;
      // The path is not opened here. RegisterGame loads it later and ends the program with code 2
      // if the file is broken.
      o.levels = *v;
    } else if (a == "--screenshot") {
      auto v = need(i, "--screenshot");
      if (!v) return std::nullopt;
      o.screenshot = *v;
    } else if (a == "--frames") {
      auto v = need(i, "--frames");
      if (!v) return std::nullopt;
      if (!ParseInt(*v, n) || n < 1 || n > 1000000) {
        error = "--frames takes a positive number";
        return std::nullopt;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--bench-frames" || a == "--bench-warmup") {
      auto v = need(i, a.c_str());
      if (!v) return std::nullopt;
      // The benchmark needs at least 1 frame, because a count of 0 is how the run loop knows that
      // none was asked for. A warm-up of 0 is fine: the very first frame is then timed.
      if (!ParseInt(*v, n) || n < (a == "--bench-frames" ? 1 : 0) || n > 1000000) {
        error = a + " takes a number of frames";
        return std::nullopt;
      }
      (a == "--bench-frames" ? o.benchFrames : o.benchWarmup) = static_cast<int>(n);
    } else if (a == "--render-scale") {
      auto v = need(i, "--render-scale");
      if (!v) return std::nullopt;
      // Both ends of the range are exact as floats, so the narrowing below cannot round a valid
      // scale out of it.
      if (!ParseDouble(*v, d) || !(d >= 0.25 && d <= 1.0)) {
        error = "--render-scale takes a share of the window from 0.25 to 1";
        return std::nullopt;
      }
      o.renderScale = static_cast<float>(d);
    } else if (auto sw = OnOffSwitch(o, a)) {
      auto v = need(i, a.c_str());
      if (!v) return std::nullopt;
      // Only the two lower-case words count; "ON", "true" and "1" are refused.
      if (*v != "on" && *v != "off") {
        error = a + " takes on or off";
        return std::nullopt;
      }
      *sw = *v == "on";
    } else if (a == "--ads-fill") {
      auto v = need(i, "--ads-fill");
      if (!v) return std::nullopt;
      if (!ParseDouble(*v, d) || d < 0 || d > 1) {
        error = "--ads-fill takes a share between 0 and 1";
        return std::nullopt;
      }
      o.adsFill = d;
    } else if (a == "--ads-latency") {
      auto v = need(i, "--ads-latency");
      if (!v) return std::nullopt;
      if (!ParseDouble(*v, d) || d < 0 || d > 600) {
        error = "--ads-latency takes seconds (0 to 600)";
        return std::nullopt;
      }
      o.adsLatency = d;
    } else if (a == "--ads-autoclose") {
      auto v = need(i, "--ads-autoclose");
      if (!v) return std::nullopt;
      if (!ParseDouble(*v, d) || d < 0 || d > 3600) {
        error = "--ads-autoclose takes seconds";
        return std::nullopt;
      }
      o.adsAutoClose = d;
    } else if (a == "--ads-seed") {
      auto v = need(i, "--ads-seed");
      if (!v) return std::nullopt;
      if (!ParseInt(*v, n) || n < 0) {
        error = "--ads-seed takes a whole number";
        return std::nullopt;
      }
      // Stored apart from the --seed value, which MainEntry gives to the game's random source.
      o.adsSeed = static_cast<unsigned long long>(n);
    } else if (a == "--ads-config") {
      auto v = need(i, "--ads-config");
      if (!v) return std::nullopt;
      o.adsConfig = *v;
    } else {
      // Bare words end up here too, since there are no positional arguments: in "--headless yes"
      // the word "yes" is the unknown option.
      error = "unknown option " + a + " (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace mech::app
