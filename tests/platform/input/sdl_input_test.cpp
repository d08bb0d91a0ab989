/*
 * Builds SDL events by hand and passes them to sdl::HandleInputEvent, then runs a frame and reads
 * the result through Input, as gameplay would. It covers the translation of key codes, repeats,
 * controller sticks and triggers, and mouse coordinates. The last test follows which device was
 * used most recently, since that decides whether the on-screen touch controls are shown. No window
 * or device is opened; the screen size comes from the fixture.
 */
#include "platform/backend/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/input/key_bindings.h"
#include "platform/input/touch_controls.h"
#include "platform/ui/ui.h"

namespace mech {
namespace {

struct SdlInputFixture : ::testing::Test {
  Engine engine;
  void SetUp() override {
    Log::SetEcho(false);
    // The height matters to the mouse test, which flips y against 600.
    Screen::Set(800, 600, 96);
  }
  void Frame() { engine.Frame(1.0 / 60.0); }
  static SDL_Event Key(SDL_Keycode k, bool down, bool repeat = false) {
    // Zeroing the event leaves every field that a test does not set at 0, including the mouse id
    // that tells real mouse events from touch copies.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event PadButton(Uint8 b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = b;
    return e;
  }
  // v is SDL's raw signed 16-bit reading, so full travel is about 32767.
  static SDL_Event PadAxis(Uint8 axis, Sint16 v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = v;
    return e;
  }
};

TEST_F(SdlInputFixture, KeysMapToTheirNamesAndRepeatsAreNoPresses) {
  struct Case {
    SDL_Keycode key;
    const char* name;
  } cases[] = {{SDLK_o, "O"}, {SDLK_SPACE, "Space"}, {SDLK_ESCAPE, "Escape"}, {SDLK_LSHIFT, "LeftShift"},
               {SDLK_7, "7"}, {SDLK_F12, "F12"},     {SDLK_LEFT, "LeftArrow"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sdl::HandleInputEvent(Key(c.key, true));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(c.name));
    sdl::HandleInputEvent(Key(c.key, true, /*repeat=*/true));
    sdl::HandleInputEvent(Key(c.key, false));
    // A repeat that arrives after the release must not press the key again, or it would stay held
    // with no further release to come.
    sdl::HandleInputEvent(Key(c.key, true, /*repeat=*/true));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(c.name));
    EXPECT_FALSE(Input::GetKey(c.name));
  }
}

TEST_F(SdlInputFixture, ControllerDrivesAxesKeysAndButtons) {
  // The controller's buttons work actions through the bindings, like keys.
  KeyBindings::Current().SetActions({{"Jump", "", "Space", {"Space", "", "PadA"}, ""},
                                     {"Pause", "", "Escape", {"Escape", "", "PadStart"}, ""},
                                     {"Missile", "", "button:Fire1", {"Mouse0", "", "PadRightTrigger"}, ""},
                                     {"Gun", "", "button:Fire2", {"Mouse1", "", "PadB"}, ""}});
  // SDL counts a stick pushed up as negative, while the Vertical axis is positive upwards, so the
  // sign is turned: -32767 reads as 1.
  sdl::HandleInputEvent(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // stick pushed up
  sdl::HandleInputEvent(PadButton(SDL_CONTROLLER_BUTTON_A, true));
  sdl::HandleInputEvent(PadButton(SDL_CONTROLLER_BUTTON_START, true));
  // The trigger is an analogue axis that acts as a button. 30000 is about 92% of its travel and
  // counts as pressed; 12000, about 37%, still holds it, and 0 lets go.
  sdl::HandleInputEvent(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
  Frame();
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4);
  EXPECT_TRUE(Input::GetKeyDown("Space"));
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  sdl::HandleInputEvent(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000));  // not yet released
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  sdl::HandleInputEvent(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
  sdl::HandleInputEvent(PadButton(SDL_CONTROLLER_BUTTON_B, true));
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  EXPECT_TRUE(Input::GetButtonDown("Fire2"));
  // The bindings are shared and this fixture has no TearDown, so the test clears them itself.
  KeyBindings::Current().SetActions({});
}

TEST_F(SdlInputFixture, MouseIsFlippedToABottomLeftOrigin) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 100;
  e.button.y = 50;
  sdl::HandleInputEvent(e);
  Frame();
  // SDL measures y from the top: 600 - 50 = 550 from the bottom. No motion event was sent, so the
  // position comes from the button event alone.
  EXPECT_EQ(Input::mousePosition(), Vec3(100, 550, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetButtonDown("Fire2"));
}

TEST_F(SdlInputFixture, TheTouchLayerShowsForAFingerAndHidesForEveryOtherDevice) {
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  GameObject& layer = engine.CreateObject("TouchControls", &canvas.transform());
  layer.AddComponent<RectTransform>().Stretch();
  // The second argument makes this layout follow the device in use. The layout below goes without
  // it and must stay untouched.
  layer.AddComponent<TouchLayout>("Gameplay", true);
  GameObject& always = engine.CreateObject("AlwaysDrawn", &canvas.transform());
  always.AddComponent<RectTransform>();
  always.AddComponent<TouchLayout>("Other");
  auto event = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  };
  SDL_Event finger = event(SDL_FINGERDOWN);
  SDL_Event mouseMove = event(SDL_MOUSEMOTION);
  SDL_Event touchAsMouse = event(SDL_MOUSEMOTION);  // what SDL makes of a finger as well
  touchAsMouse.motion.which = SDL_TOUCH_MOUSEID;
  SDL_Event click = event(SDL_MOUSEBUTTONDOWN);
  click.button.button = SDL_BUTTON_LEFT;
  SDL_Event wheel = event(SDL_MOUSEWHEEL);
  // 2000 of 32767 is about 6% of the travel, the sort of drift a stick shows at rest, and must not
  // count as use of the controller.
  SDL_Event restingStick = PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 2000);
  // The steps build on each other: a finger comes before each device that should hide the layer,
  // so every hiding is a real change from shown.
  struct Step {
    const char* note;
    SDL_Event e;
    bool shown;
  } steps[] = {
      {"nothing yet", event(SDL_FIRSTEVENT), false},
      {"a finger", finger, true},
      {"the finger's own mouse copy", touchAsMouse, true},
      {"a key", Key(SDLK_w, true), false},
      {"a finger again", finger, true},
      {"the mouse moving", mouseMove, false},
      {"a finger", finger, true},
      {"a mouse button", click, false},
      {"a finger", finger, true},
      {"the wheel", wheel, false},
      {"a finger", finger, true},
      {"a stick resting off centre", restingStick, true},
      {"a controller button", PadButton(SDL_CONTROLLER_BUTTON_A, true), false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.note);
    // SDL_FIRSTEVENT stands for no event here; that step only runs a frame, to check the state at
    // the start.
    if (s.e.type != SDL_FIRSTEVENT) sdl::HandleInputEvent(s.e);
    Frame();
    EXPECT_EQ(TouchControls::layerShown(), s.shown);
    EXPECT_EQ(TouchControls::active(), s.shown);  // the on-screen layout answers while in use
    auto* group = layer.GetComponent<CanvasGroup>();
    // The test adds no CanvasGroup to the layer, so finding one shows that the layout brought its
    // own. Stopping here on failure keeps the next lines from using a null pointer.
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, s.shown ? 1.0f : 0.0f);
    // A hidden layer must also let presses through, since its object stays active and would
    // otherwise block what lies beneath it.
    EXPECT_EQ(group->blocksRaycasts, s.shown);
    EXPECT_TRUE(layer.activeSelf());  // hidden, not switched off: the game still switches its buttons
    EXPECT_EQ(always.GetComponent<CanvasGroup>(), nullptr);
  }
}

}  // namespace
}  // namespace mech
