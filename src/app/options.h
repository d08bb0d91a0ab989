#pragma once
// The command line of the game binary.
#include <optional>
#include <string>

namespace mech::app {

struct AppOptions {
  bool headless = false;
  bool windowed = true;
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
  bool sizeGiven = false;             // --size: for this run, over the stored window size
  bool displayModeGiven = false;      // --fullscreen or --windowed: for this run, over the stored choice
  std::optional<std::string> script;  // file, or "-" for standard input
  std::optional<unsigned long long> seed;
  double dt = 1.0 / 60.0;
  bool dtGiven = false;
  std::optional<std::string> dataDir;
  std::optional<int> memoryMb;
  std::optional<std::string> now;
  int scene = 0;
  bool sceneGiven = false;
  std::optional<std::string> levels;
  std::optional<std::string> analytics;  // a local file that records the analytics events
  bool autoplay = false;
  std::optional<std::string> screenshot;
  int frames = 120;
  bool fps = false;     // frame time and rate on screen
  int benchFrames = 0;  // > 0: time this many windowed frames after benchWarmup, print the figures, quit
  int benchWarmup = 300;
  std::optional<float> renderScale;       // the 3D view's share of the window's resolution
  std::optional<bool> dynamicResolution;  // the 3D view's scale follows the frame time
  std::optional<bool> instancing;         // repeated meshes drawn in instanced batches (default on)
  std::optional<bool> occlusion;          // what buildings hide is left out of the draw list (default on)
  std::optional<bool> rasteriserCores;    // a CPU rasteriser's threads placed off the main thread's core
  std::optional<bool> baseInstance;       // instanced draws start at a base instance (default on where GL has it)
  std::optional<bool> fillBudget;         // smoke and blob shadows kept to a pixel budget (default off)
  double quitAfter = 0.0;                 // game seconds; 0 = never
  // The simulated advert network and the deployment's advert identifiers.
  std::optional<double> adsFill, adsLatency, adsAutoClose;
  std::optional<unsigned long long> adsSeed;
  std::optional<std::string> adsConfig;
  bool deliverDueNotifications = false;  // deliver what is due and exit
  std::optional<std::string> bakeNav;    // cook every scene's walkable surface into this folder and exit
  bool verbose = false;                  // every console line on the terminal, not only status, warnings, errors
  bool unpaced = false;                  // a headless demo runs as fast as it can instead of at real time
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad command line returns nullopt and fills `error`.
std::optional<AppOptions> ParseOptions(int argc, char** argv, std::string& error);
std::string UsageText();

}  // namespace mech::app
