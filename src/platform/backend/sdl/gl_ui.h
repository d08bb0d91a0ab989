#pragma once
// Draws the UI widgets over the 3D view, in canvas order, through Dear ImGui draw lists (its font
// atlas holds DejaVu Sans) and a small GL pass of our own over the draw data.
//
// Sprites have no pictures yet; their names pick a procedural shape, tinted by the image colour:
// "Circle"/"Knob" an ellipse, "Round" a rounded rectangle, "Ring"/"Joystick" a ring, "Jump" a
// round button with an up arrow; anything else the plain rectangle.
#include <memory>

namespace mech {
class Engine;
}

namespace mech::gl {

class UiPainter {
 public:
  UiPainter();
  ~UiPainter();
  bool Init();
  // Starts rasterising the UI's fonts on a thread of its own (they need no window); the next Init
  // takes them instead of building them itself.
  static void PrepareFontsInBackground();
  // Lays out and draws every visible graphic for a drawable of w x h pixels.
  void Paint(const Engine& engine, int w, int h);
  int lastVertexCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mech::gl
