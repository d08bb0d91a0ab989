/*
 * Merges the on-screen controls with the desktop input for readers, and decides when the on-screen
 * layer shows. Presses are queued on the touch device and become visible after its next
 * BeginFrame; the getters then combine its state with Input's while touch is active, and pass
 * straight through to Input otherwise. Writers call EnsureInputSystem first, because creating the
 * system resets the record they are about to write.
 */
#include "platform/input/touch_controls.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_state.h"
#include "platform/input/touch_button.h"
#include "platform/ui/canvas_group.h"

namespace mech {

namespace {
std::string KeyId(const std::string& name) {
  // A name Input does not know is kept as it is. Presses and reads both go through here, so they
  // still meet on the same id.
  std::string canonical = Input::KeyName(name);
  return canonical.empty() ? name : canonical;
}
SwitchState TouchKey(const std::string& name) { return GlobalInput().touch.Switch(KeyId(name)); }
SwitchState DeskButton(const std::string& name) { return GlobalInput().device.Button(name, false); }
SwitchState TouchButtonState(const std::string& name) { return GlobalInput().touch.Button(name, false); }
float TouchAxis(const std::string& name, bool raw) { return GlobalInput().touch.Axis(name, raw); }
}  // namespace

bool TouchControls::GetKey(const std::string& name) {
  bool desk = Input::GetKey(name);
  return active() ? desk || TouchKey(name).held : desk;
}
bool TouchControls::GetKeyDown(const std::string& name) {
  bool desk = Input::GetKeyDown(name);
  return active() ? desk || TouchKey(name).down : desk;
}
bool TouchControls::GetKeyUp(const std::string& name) {
  bool desk = Input::GetKeyUp(name);
  return active() ? desk || TouchKey(name).up : desk;
}

// While touch is active the desktop side is read without the mouse, so a pointer working an
// on-screen control does not also count as a mouse-bound button.
bool TouchControls::GetButton(const std::string& name) {
  if (!active()) return Input::GetButton(name);
  return DeskButton(name).held || TouchButtonState(name).held;
}
bool TouchControls::GetButtonDown(const std::string& name) {
  if (!active()) return Input::GetButtonDown(name);
  return DeskButton(name).down || TouchButtonState(name).down;
}
bool TouchControls::GetButtonUp(const std::string& name) {
  if (!active()) return Input::GetButtonUp(name);
  return DeskButton(name).up || TouchButtonState(name).up;
}

float TouchControls::GetAxis(const std::string& name) {
  // A non-zero touch value replaces the desktop one and is not added to it. At exactly 0 the read
  // falls through, so an on-screen stick at rest does not silence the keys.
  if (active())
    if (float v = TouchAxis(name, false); v != 0.0f) return v;
  return Input::GetAxis(name);
}
float TouchControls::GetAxisRaw(const std::string& name) {
  if (active())
    if (float v = TouchAxis(name, true); v != 0.0f) return v;
  return Input::GetAxisRaw(name);
}

void TouchControls::SetActive(bool on) {
  EnsureInputSystem();
  GlobalInput().touchActive = on;
}
bool TouchControls::active() { return GlobalInput().touchActive; }

namespace {
void ShowLayersForTouch(bool shown) {
  InputState& s = GlobalInput();
  // Repeated touches stop here, so a SetActive call made in between stays in force until the layer
  // next changes over.
  if (s.touchLayerShown == shown) return;
  s.touchLayerShown = shown;
  s.touchActive = shown;
  if (!shown) s.touch.ReleaseAll();  // a finger resting on a hidden button lets go
  // The flags must be set by now, since each layout reads layerShown() to decide how to look.
  if (Engine* engine = Engine::TryGet())
    for (TouchLayout* l : engine->FindObjectsOfType<TouchLayout>(true)) l->ShowForTouch();
}
}  // namespace

void TouchControls::NoteTouch() {
  EnsureInputSystem();
  ShowLayersForTouch(true);
}
void TouchControls::NoteDesktopInput() {
  EnsureInputSystem();
  ShowLayersForTouch(false);
}
bool TouchControls::layerShown() { return GlobalInput().touchLayerShown; }

void TouchLayout::ShowForTouch() {
  if (!hiddenUntilTouched) return;
  CanvasGroup* group = GetComponent<CanvasGroup>();
  if (!group) group = &gameObject().AddComponent<CanvasGroup>();
  bool shown = TouchControls::layerShown();
  // Hiding works through the group and leaves the object active, so it does not trigger the
  // buttons' OnDisable; that is why held switches are released separately.
  group->alpha = shown ? 1.0f : 0.0f;
  group->blocksRaycasts = shown;
}

void TouchControls::SetLayout(const std::string& name) {
  EnsureInputSystem();
  GlobalInput().touchLayout = name;
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  // A name that matches none of the layouts found switches them all off.
  for (TouchLayout* l : engine->FindObjectsOfType<TouchLayout>(true)) l->gameObject().SetActive(l->layoutName == name);
}
const std::string& TouchControls::layout() { return GlobalInput().touchLayout; }

void TouchControls::PressKey(const std::string& name, bool down) {
  EnsureInputSystem();
  GlobalInput().touch.Queue(KeyId(name), down);
}
void TouchControls::PressButton(const std::string& name, bool down) {
  EnsureInputSystem();
  GlobalInput().touch.Queue("button:" + name, down);
}
void TouchControls::SetAxis(const std::string& name, float value) {
  EnsureInputSystem();
  GlobalInput().touch.SetAnalog(name, value);
}

void TouchControls::SetJumpSprites(const Sprite& normal, const Sprite& slam) {
  EnsureInputSystem();  // first, since a new engine's input starts empty
  GlobalInput().jumpSprite = normal;
  GlobalInput().slamSprite = slam;
}
const Sprite& TouchControls::jumpSprite() { return GlobalInput().jumpSprite; }
const Sprite& TouchControls::slamSprite() { return GlobalInput().slamSprite; }

void TouchControls::SetJumpSprite(bool slam) {
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  const Sprite& s = slam ? slamSprite() : jumpSprite();
  for (TouchButton* b : engine->FindObjectsOfType<TouchButton>(true)) {
    if (!b->isJumpButton) continue;
    // Both states get the same sprite, so the picture stays the same whether or not the button is
    // held at the moment.
    b->idleSprite = s;
    b->pressedSprite = s;
    b->ShowSprite();
  }
}

}  // namespace mech
