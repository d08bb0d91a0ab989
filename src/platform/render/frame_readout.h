#pragma once
// The frame time and rate shown in a corner of the screen (--fps, or the stored setting
// kSettingKey). Averaged over about half a second of real frames so the figures can be read.
#include <cstdint>
#include <string>

namespace mech {

class FrameReadout {
 public:
  static constexpr const char* kSettingKey = "ShowFps";
  static constexpr double kWindow = 0.5;  // seconds of frames in one average

  static void SetEnabled(bool on);
  static bool enabled();

  // One presented frame that took realSeconds since the one before.
  static void Record(double realSeconds);
  // The triangles the frame about to be recorded drew; once any are counted the text ends with
  // their mean over the window ("16.7 ms  60 FPS  152k tris").
  static void CountTriangles(int64_t triangles);
  // "16.7 ms  60 FPS" once a window of frames is in; "" before.
  static const std::string& text();
  static void Reset();
};

}  // namespace mech
