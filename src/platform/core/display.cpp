/*
 * Holds one process-wide display state and an optional backend pointer that it does not own.
 * Request stores the wish and passes it to the backend if one is attached; Report overwrites the
 * state with what was obtained.
 */
#include "platform/core/display.h"

namespace mech {
namespace {

struct DisplayGlobals {
  DisplayState state;
  DisplayBackend* backend = nullptr;
};

DisplayGlobals& G() {
  static DisplayGlobals g;
  return g;
}

}  // namespace

std::string DisplayMode::Text() const { return std::to_string(width) + "x" + std::to_string(height); }

const DisplayState& Display::current() { return G().state; }

void Display::Request(const DisplayState& wanted) {
  // Stored before Apply, so a Report made from inside Apply is not overwritten by the request.
  G().state = wanted;
  if (G().backend) G().backend->Apply(wanted);
}

void Display::Attach(DisplayBackend* backend) { G().backend = backend; }

void Display::Detach(DisplayBackend* backend) {
  // A backend that has already been replaced cannot detach its successor.
  if (G().backend == backend) G().backend = nullptr;
}

void Display::Report(const DisplayState& actual) { G().state = actual; }

bool Display::hasWindow() { return G().backend != nullptr; }

std::vector<DisplayMode> Display::Modes() {
  std::vector<DisplayMode> modes;
  if (G().backend) modes = G().backend->Modes();
  if (modes.empty()) modes = {{3840, 2160}, {2560, 1440}, {1920, 1080}, {1600, 900}, {1366, 768}, {1280, 720}};
  return modes;
}

}  // namespace mech
