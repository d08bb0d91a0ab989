#pragma once
// The backend for runs without a display: no window, no GL, no audio device. It only gives the
// game the screen it would have had, so that layout, cameras and the UI compute the same numbers
// as in a window of that size.
namespace mech {

struct HeadlessBackend {
  static void Start(int width = 1280, int height = 720, float dpi = 96.0f);
};

}  // namespace mech
