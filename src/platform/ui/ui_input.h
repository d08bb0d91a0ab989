#pragma once
// The pointer side of the UI: hit testing, pointer down/up/click/drag dispatch, and clicks by
// object for the automation driver. One per engine: `engine.System<UiInput>()`.
//
// Hit testing: the top-most raycast target under the point wins: the last drawn graphic of the
// highest sorting canvas. Inactive objects, disabled graphics and subtrees under a canvas group
// that does not block raycasts are not hit. The event then goes to the nearest handler at or above
// the hit object (disabled handlers are passed over). A handler under a non-interactable canvas
// group, like a non-interactable button, still takes the event but does nothing with it, so that
// nothing beneath a greyed-out control reacts.
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/ui/color.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"

namespace mech {

class Button;
class Canvas;
class Graphic;

struct ClickResult {
  bool clicked = false;
  std::string reason;  // why not, when not clicked
  explicit operator bool() const { return clicked; }
};

// One graphic as the renderer should draw it, in draw order.
struct UiDrawItem {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  UiPlacement placement;
  Color color;  // Graphic::RenderColor()
};

class UiInput : public EngineSystem {
 public:
  explicit UiInput(Engine& engine);

  // ---- pointer, in screen pixels (origin bottom-left, Y up). Pointer 0 is the mouse.
  void PointerDown(Vec2 position, int pointerId = 0);
  void PointerMove(Vec2 position, int pointerId = 0);
  void PointerUp(Vec2 position, int pointerId = 0);
  Vec2 pointerPosition(int pointerId = 0) const;
  bool isPointerDown(int pointerId = 0) const;
  // The object that took the current press of this pointer, if any.
  GameObject* pressedObject(int pointerId = 0) const;
  float dragThreshold = 5.0f;  // pixels before a press turns into a drag

  // ---- hit testing
  Graphic* Raycast(Vec2 position) const;                  // top-most, or none
  std::vector<Graphic*> RaycastAll(Vec2 position) const;  // top-most first
  bool IsPointerOverUi(Vec2 position) const { return Raycast(position) != nullptr; }

  // ---- automation: a click on this button as a user's would be taken, or why not. It obeys the
  // same rules as the pointer: the object active, the button enabled and interactable, and every
  // canvas group above it interactable and blocking raycasts.
  ClickResult Click(Button& button);
  ClickResult Click(const std::string& path);  // object path with a Button

  // ---- drawing
  std::vector<UiDrawItem> DrawList() const;

 private:
  struct Press {
    bool down = false;
    Vec2 position{0.0f};
    Vec2 pressPosition{0.0f};
    Ref<GameObject> pressObject;  // object of the handler that took the down (or the click)
    Ref<Component> downHandler, clickHandler, dragHandler, upHandler;
    bool dragging = false;
    bool eligibleForClick = false;
  };
  PointerEventData MakeEvent(const Press& p, int pointerId, Vec2 delta, GameObject* hit) const;
  Engine& engine_;
  std::map<int, Press> pointers_;
};

}  // namespace mech
