/*
 * Feeds raw key, mouse and stick changes into Input and checks what the reading side reports after
 * each engine frame. A fed change shows in the getters once Frame has run, so the tests follow the
 * pattern feed, Frame, read. Input is used through static calls and holds its state outside the
 * fixture, which is why one test checks that a new Engine starts clean. Edges, smoothing and
 * pointer movement are all measured per frame, so an added or dropped Frame call changes the
 * expected values.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/core/runtime.h"

namespace mech {
namespace {

// The axis figures below depend on this length: 3 units a second over 1/60 s is 0.05 a frame.
constexpr double kFrame = 1.0 / 60.0;

struct InputFixture : ::testing::Test {
  Engine engine;
  void SetUp() override {
    Log::SetEcho(false);
    // The unknown-name test counts log lines, so messages left by an earlier test must not be in
    // the log.
    Log::Clear();
  }
  void Frame() { engine.Frame(kFrame); }
};

// Reads taken inside Update, where gameplay reads them.
class Probe : public Behaviour {
  MECH_COMPONENT(Probe, Behaviour)
 public:
  std::vector<std::array<bool, 3>> frames;
  void Update() override {
    // Each row is down, held, up, in the order the expected table uses.
    frames.push_back({Input::GetKeyDown("Space"), Input::GetKey("Space"), Input::GetKeyUp("Space")});
  }
};

TEST_F(InputFixture, KeyEdgesLastOneFrameAndHoldBetween) {
  auto& probe = engine.CreateObject("P").AddComponent<Probe>();
  Frame();
  Input::FeedKey("Space", true);
  Frame();                        // went down
  Frame();                        // held
  Input::FeedKey("Space", true);  // a repeat while held is no new press
  Frame();
  Input::FeedKey("space", false);  // names ignore case
  Frame();                         // went up
  Frame();
  using F = std::array<bool, 3>;
  // One row for each of the six Frame calls, the first of them before any key is fed.
  std::vector<F> want = {{false, false, false}, {true, true, false},  {false, true, false},
                         {false, true, false},  {false, false, true}, {false, false, false}};
  EXPECT_EQ(probe.frames, want);
}

TEST_F(InputFixture, TapWithinOneFrameShowsBothEdges) {
  // Both changes arrive before a frame runs. The two edges must survive although the key ends up
  // released, otherwise a quick tap would be lost.
  Input::FeedKey("Q", true);
  Input::FeedKey("Q", false);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown("Q"));
  EXPECT_TRUE(Input::GetKeyUp("Q"));
  EXPECT_FALSE(Input::GetKey("Q"));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown("Q"));
  EXPECT_FALSE(Input::GetKeyUp("Q"));
}

TEST_F(InputFixture, ButtonsFollowAnyOfTheirSourcesWithOneEdgeEach) {
  Input::FeedMouseButton(0, true);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  Input::FeedKey("LeftControl", true);  // a second source while held: no second press
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  // LeftControl still holds Fire1, so letting go of the mouse gives no up edge; that comes only
  // when the last source is released.
  Input::FeedMouseButton(0, false);
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonUp("Fire1"));
  Input::FeedKey("LeftControl", false);
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  Input::FeedButton("Fire2", true);  // as the automation driver presses a button by name
  Input::FeedKey("Space", true);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Fire2"));
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_FALSE(Input::GetButton("Fire1"));
}

TEST_F(InputFixture, AxisSmoothsTowardsThePressedSideAndBack) {
  // Sensitivity and gravity of 3 units a second: 20 frames of 1/60 s reach 1.
  Input::FeedKey("D", true);
  Frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-4);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  for (int i = 0; i < 9; i++) Frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4);
  // 25 frames would add up to 1.25, so the exact 1 shows that the value is clamped.
  for (int i = 0; i < 15; i++) Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  Input::FeedKey("D", false);
  Frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.95f, 1e-4);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  Input::FeedKey("LeftArrow", true);  // reversing snaps through zero
  // From 0.95 the value drops to 0 and takes one step of 0.05 to the other side within a single
  // frame.
  Frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4);
  Input::FeedKey("LeftArrow", false);
  // One frame is enough to return from -0.05; the other four show that it rests at exactly 0 and
  // does not overshoot.
  for (int i = 0; i < 5; i++) Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  // Real time, not game time: the objective screen's near-frozen clock must not freeze steering.
  Time::SetTimeScale(0.0001f);
  Input::FeedKey("W", true);
  for (int i = 0; i < 10; i++) Frame();
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 1e-4);
}

TEST_F(InputFixture, AxisOverrideHoldsUntilSetAgainAndStickBeatsIdleKeys) {
  // The override skips smoothing: the full 0.7 is there at once, in both the smoothed and the raw
  // reading.
  Input::SetAxisOverride("Vertical", 0.7f);
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.7f);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.7f);
  Input::SetAxisOverride("Vertical", -0.2f);
  Frame();
  EXPECT_EQ(Input::GetAxis("Vertical"), -0.2f);
  Input::ClearAxisOverride("Vertical");
  Input::FeedGamepadAxis(GamepadAxis::LeftStickY, 0.6f);
  Input::FeedGamepadAxis(GamepadAxis::LeftStickX, 0.1f);  // inside the dead zone
  Frame();
  // The stick value is not smoothed either; a key would have given 0.05 after one frame.
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.6f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputFixture, UnknownNamesAreReportedOnceAndReadAsNothing) {
  EXPECT_FALSE(Input::GetKey("Hyper"));
  // The repeated read is deliberate: the count of 1 below proves that the second one adds no
  // message.
  EXPECT_FALSE(Input::GetKey("Hyper"));
  EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
  EXPECT_EQ(Log::CountContaining("no key named \"Hyper\""), 1u);
  EXPECT_EQ(Log::CountContaining("no axis named \"Sideways\""), 1u);
  EXPECT_EQ(Input::GetAxis("RightStickX"), 0.0f);  // no controller yet: a known axis at rest
  EXPECT_FALSE(Log::Contains("RightStickX"));
}

TEST_F(InputFixture, PointerAndFocusLoss) {
  Input::FeedPointer(100, 50);
  // This frame sets the position from which the next movement is measured.
  Frame();
  Input::FeedPointer(110, 45);
  Input::FeedKey("W", true);
  Input::FeedMouseButton(1, true);
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vec3(110, 45, 0));
  // Mouse axes give 0.1 per pixel moved since the last frame: 10 pixels right is 1.0, 5 down is
  // -0.5.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  // Released controls still get their up edge in the next frame, so code waiting for a release
  // sees one when focus is lost.
  Input::ReleaseAll();
  Frame();
  EXPECT_TRUE(Input::GetKeyUp("W"));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::anyKey());
}

TEST(InputEngineTest, ANewEngineStartsWithNothingHeld) {
  {
    // The inner scope destroys the first engine while A is still held, so a leftover press would
    // show up in the second.
    Engine first;
    Input::FeedKey("A", true);
    first.Frame(kFrame);
    ASSERT_TRUE(Input::GetKey("A"));
  }
  Engine second;
  second.Frame(kFrame);
  EXPECT_FALSE(Input::GetKey("A"));
}

}  // namespace
}  // namespace mech
