#pragma once
// Pointer events. A component (usually a Behaviour) that wants them implements the matching small
// interface; UiInput finds the nearest one on the hit element or above it. The object that took
// the pointer-down keeps the pointer until it goes up: it gets every drag and the up even when the
// pointer has left it (which is what an on-screen joystick needs).
#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech {

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0.0f};              // screen pixels, origin bottom-left
  Vec2 pressPosition{0.0f};         // where the pointer went down
  Vec2 delta{0.0f};                 // movement since the previous event of this pointer
  bool dragging = false;            // moved past UiInput::dragThreshold since going down
  GameObject* hitObject = nullptr;  // object under the pointer at this event (may be none)
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// Down and up on the same element.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};

// Callbacks instead of a class of one's own: set the ones needed.
class PointerEventTrigger final : public Behaviour,
                                  public IPointerDownHandler,
                                  public IPointerUpHandler,
                                  public IPointerClickHandler,
                                  public IDragHandler {
  MECH_COMPONENT(PointerEventTrigger, Behaviour)

 public:
  PointerEventTrigger() { SetThinks(false); }
  std::function<void(const PointerEventData&)> onPointerDown, onPointerUp, onPointerClick, onDrag;

  void OnPointerDown(const PointerEventData& e) override {
    if (onPointerDown) onPointerDown(e);
  }
  void OnPointerUp(const PointerEventData& e) override {
    if (onPointerUp) onPointerUp(e);
  }
  void OnPointerClick(const PointerEventData& e) override {
    if (onPointerClick) onPointerClick(e);
  }
  void OnDrag(const PointerEventData& e) override {
    if (onDrag) onDrag(e);
  }
};

}  // namespace mech
