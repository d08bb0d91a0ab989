/*
 * Checks how an on-screen button and stick become key, button and axis answers. The fixture builds
 * a canvas with one layout named Robot that holds both controls. The tests feed pointer events to
 * UiInput, step the engine by a frame and then ask TouchControls what it sees. Press and release
 * edges are tied to a frame, so the order of pointer event, Frame and query matters. Each test
 * sets the active state before its first pointer event, because TouchControls is reached through
 * static calls and not through the fixture.
 */
#include "platform/input/touch_controls.h"

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/input/touch_button.h"
#include "platform/input/touch_joystick.h"
#include "platform/ui/ui.h"

namespace mech {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct TouchFixture : ::testing::Test {
  Engine engine;
  GameObject* layout = nullptr;
  TouchButton* jump = nullptr;

  void SetUp() override {
    Log::SetEcho(false);
    Screen::Set(800, 600, 96);
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    // Canvas units match screen pixels in this mode, so the anchored positions below can be used
    // directly as pointer positions.
    scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
    canvas.AddComponent<Canvas>();
    layout = &engine.CreateObject("RobotControls", &canvas.transform());
    layout->AddComponent<RectTransform>().Stretch();
    layout->AddComponent<TouchLayout>("Robot");
    // A 100 × 100 jump button with its centre at (700, 100).
    GameObject& button = engine.CreateObject("Jump", &layout->transform());
    auto& rt = button.AddComponent<RectTransform>();
    // Both anchors sit in the lower left corner, so the position is measured from there: the
    // button covers x 650 to 750 and y 50 to 150.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition({700, 100});
    rt.sizeDelta = {100, 100};
    button.AddComponent<Image>();
    jump = &button.AddComponent<TouchButton>("Space");
    jump->isJumpButton = true;
    // A stick over the left half of the screen.
    GameObject& stick = engine.CreateObject("Stick", &layout->transform());
    auto& srt = stick.AddComponent<RectTransform>();
    // The anchors span x 0 to 400 of the 800 pixel screen and its full height, and a zero
    // sizeDelta adds nothing to that, so a press at (200, 300) lands on the stick.
    srt.SetAnchors({0, 0}, {0.5f, 1});
    srt.sizeDelta = {0, 0};
    stick.AddComponent<Image>();
    stick.AddComponent<TouchJoystick>().radius = 80;
  }
  UiInput& ui() { return engine.System<UiInput>(); }
  void Frame() { engine.Frame(kFrame); }
};

TEST_F(TouchFixture, OnScreenButtonAnswersItsKeyWhileTheLayoutIsActive) {
  TouchControls::SetActive(true);
  ui().PointerDown({700, 100});
  Frame();
  EXPECT_TRUE(jump->isPressed());
  EXPECT_TRUE(TouchControls::GetKeyDown("Space"));
  EXPECT_TRUE(TouchControls::GetButtonDown("Jump"));  // the key feeds its standard button
  EXPECT_FALSE(Input::GetKey("Space"));               // the keyboard never saw it
  Frame();
  EXPECT_TRUE(TouchControls::GetKey("Space"));
  // The press edge is gone one frame later, while the key still counts as held.
  EXPECT_FALSE(TouchControls::GetKeyDown("Space"));
  ui().PointerUp({700, 100});
  Frame();
  EXPECT_TRUE(TouchControls::GetKeyUp("Space"));
  EXPECT_FALSE(TouchControls::GetKey("Space"));
}

TEST_F(TouchFixture, WithTheLayoutOffOnlyTheKeyboardAndMouseAnswer) {
  TouchControls::SetActive(false);
  ui().PointerDown({700, 100});
  Input::FeedMouseButton(0, true);
  Frame();
  EXPECT_FALSE(TouchControls::GetKey("Space"));
  EXPECT_TRUE(TouchControls::GetButton("Fire1"));
  // Active: the mouse is the finger on the controls, so it no longer fires; keys still count.
  TouchControls::SetActive(true);
  Input::FeedKey("Z", true);
  Frame();
  // The finger that went down while the layout was off is still down, and it counts as a held
  // Space once the layout is active.
  EXPECT_TRUE(TouchControls::GetKey("Space"));
  EXPECT_FALSE(TouchControls::GetButton("Fire1"));
  EXPECT_TRUE(TouchControls::GetKeyDown("Z"));
}

TEST_F(TouchFixture, StickDrivesTheNamedAxesAndRecentresOnRelease) {
  TouchControls::SetActive(true);
  ui().PointerDown({200, 300});
  ui().PointerMove({240, 300});
  ui().PointerMove({300, 360});  // 100 right and 60 up of the press: clamped onto the rim
  Frame();
  float x = TouchControls::GetAxis("Horizontal"), y = TouchControls::GetAxis("Vertical");
  // The offset is 116.6 long, beyond the radius of 80, so only its direction is left: 100 / 116.6
  // = 0.857 across and 60 / 116.6 = 0.514 up.
  EXPECT_NEAR(x, 100 / std::sqrt(100.0f * 100 + 60 * 60), 1e-4);
  EXPECT_NEAR(y, 60 / std::sqrt(100.0f * 100 + 60 * 60), 1e-4);
  ui().PointerUp({300, 360});
  Frame();
  EXPECT_EQ(TouchControls::GetAxis("Horizontal"), 0.0f);
}

TEST_F(TouchFixture, HidingTheLayoutReleasesItsButtonsAndJumpSpritesSwap) {
  TouchControls::SetJumpSprites({"RobotJump"}, {"BullJump"});  // before any other input use
  TouchControls::SetActive(true);
  ui().PointerDown({700, 100});
  Frame();
  ASSERT_TRUE(TouchControls::GetKey("Space"));
  // The fixture has no layout called Car, so this choice just hides Robot. The finger is never
  // lifted, so the key-up seen after the next frame comes from hiding the layout.
  TouchControls::SetLayout("Car");
  EXPECT_FALSE(layout->activeSelf());
  Frame();
  EXPECT_TRUE(TouchControls::GetKeyUp("Space"));
  TouchControls::SetLayout("Robot");
  EXPECT_TRUE(layout->activeSelf());

  // True picks from the second list given to SetJumpSprites, false from the first.
  TouchControls::SetJumpSprite(true);
  EXPECT_EQ(jump->GetComponent<Image>()->sprite.name, "BullJump");
  TouchControls::SetJumpSprite(false);
  EXPECT_EQ(jump->GetComponent<Image>()->sprite.name, "RobotJump");
}

}  // namespace
}  // namespace mech
