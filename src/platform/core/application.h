#pragma once
// Application services: what the game may ask of the device it runs on.
#include <functional>
#include <string>

namespace mech {

class Application {
 public:
  static std::string productName() { return "Mechshift"; }
  static std::string version();
  // Device memory in MB: the --memory-mb setting if given, else the machine's.
  static int systemMemorySize();
  static void SetSystemMemorySize(int mb);
  static int qualityLevel();
  static void SetQualityLevel(int level);
  // Opens an http or https address in the user's browser, without a shell. Anything else is
  // refused with an error line and false.
  static bool OpenURL(const std::string& address);
  static bool IsOpenableAddress(const std::string& address);
  // For tests: record addresses instead of starting a browser.
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);
  static void Vibrate();
  static void SetVibrateHandler(std::function<void()> handler);
  static void SetCursorLocked(bool locked);
  static bool cursorLocked();
  static void SetCursorLockHandler(std::function<void(bool)> handler);
  static bool isHeadless();
  static void SetHeadless(bool headless);
};

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void Set(int width, int height, float dpi);
};

}  // namespace mech
