#pragma once
// The one walk over every UI tree, in draw order (first visited = drawn first = bottom-most).
// Drawing and hit testing both follow it, so what the pointer lands on is what is seen on top.
#include <functional>
#include <vector>

#include "platform/ui/rect_transform.h"

namespace mech {

class Engine;
class Canvas;
class Graphic;

struct UiVisit {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the sorting canvas this graphic draws in
  UiPlacement placement;
  float groupAlpha = 1.0f;      // product of the canvas groups above
  bool raycastsAllowed = true;  // no canvas group above stops the pointer
  bool interactable = true;     // no canvas group above forbids interaction
};

// Sorting canvases (root canvases and nested ones that override sorting) in draw order.
std::vector<Canvas*> SortedCanvases(const Engine& engine);
// Visits every active, enabled graphic under every enabled canvas, in draw order.
void WalkUi(const Engine& engine, const std::function<void(const UiVisit&)>& visit);

}  // namespace mech
