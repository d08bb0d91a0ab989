/*
 * Checks the Animation component, which plays clips by name without a controller, by stepping an
 * Engine at 1/60 s and reading a child part's scale or yaw. Clips are added first, speeds are set
 * per clip, and Play or CrossFade then starts them. Events reach a bound method on the same
 * object, which notes the frame of each call.
 */
#include "platform/anim/legacy_animation.h"

#include <gtest/gtest.h>

#include "platform/anim/clip_library.h"
#include "platform/core/binding_json.h"
#include "platform/core/runtime.h"

namespace mech {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Keeps the frame number of each call, so both the count and the exact timing of events can be
// checked.
class BulletEvents : public Behaviour {
  MECH_COMPONENT(BulletEvents, Behaviour)
 public:
  std::vector<uint64_t> trail;
  void ActiveTrail() { trail.push_back(Time::frameCount()); }
  static void Bind(TypeBinder<BulletEvents>& b) { b.Op("ActiveTrail", &BulletEvents::ActiveTrail); }
};

struct LegacyFixture : ::testing::Test {
  Engine engine;
  GameObject* chain = nullptr;
  Transform* link = nullptr;
  void SetUp() override {
    Log::SetEcho(false);
    chain = &engine.CreateObject("ChainModel");
    link = &engine.CreateObject("Chain", &chain->transform()).transform();
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(kFrame);
  }
};

TEST_F(LegacyFixture, PerClipSpeedShortensPlaybackAndTheLastPoseStays) {
  auto& anim = chain->AddComponent<Animation>();
  // Keeps the clip from starting by itself, so that the speed is in place before the first frame
  // plays.
  anim.playAutomatically = false;
  anim.AddClip(clip_library::Chain("Chain", 1.0f));
  // The clip is looked up by its own name, not by the part name passed to the library.
  ASSERT_NE(anim.GetClip("ChainAnimation"), nullptr);
  EXPECT_FLOAT_EQ(anim.GetClip("ChainAnimation")->length(), 1.0f);
  anim.SetSpeed("ChainAnimation", 5.0f);
  ASSERT_TRUE(anim.Play("ChainAnimation"));
  Frames(5);  // 5/60 s at speed 5 = 0.4167 of the clip: the chain is fully out
  EXPECT_TRUE(anim.IsPlaying("ChainAnimation"));
  EXPECT_NEAR(link->localScale().z, 1.0f, 0.01f);
  anim.Play("ChainAnimation");  // already playing: goes on, no rewind
  EXPECT_NEAR(anim.State("ChainAnimation")->normalizedTime(), 5.0f * 5 / 60, 1e-4);
  Frames(7);  // 12/60 s × 5 = 1 s: the clip is over
  EXPECT_FALSE(anim.IsPlaying("ChainAnimation"));
  EXPECT_NEAR(link->localScale().z, 0.02f, 1e-4f);
  Frames(3);
  EXPECT_NEAR(link->localScale().z, 0.02f, 1e-4f);
  ASSERT_TRUE(anim.Play("ChainAnimation"));  // over: the next play starts from the beginning
  Frames(1);
  // The chain reaches full length at 0.4 of the clip. One frame at speed 5 is 0.0833, so the scale
  // is 0.02 + 0.98 × 0.208 = 0.224.
  EXPECT_NEAR(link->localScale().z, 0.02f + 0.98f * (5.0f / 60 / 0.4f), 1e-3f);
  EXPECT_FALSE(anim.Play("Missing"));
}

TEST_F(LegacyFixture, EventsFireOncePerPlayAtGameTimeScaledBySpeed) {
  auto clip = AnimationClip::Create("BulletCam", 2.0f, false);
  clip->Event(1.0f, "ActiveTrail").Event(2.0f, "ActiveTrail");
  auto& events = chain->AddComponent<BulletEvents>();
  auto& anim = chain->AddComponent<Animation>();
  anim.playAutomatically = false;
  anim.AddClip(clip);
  Time::SetTimeScale(0.5f);
  // Half time scale and double speed cancel out, so a frame still advances the clip by 1/60 s.
  // After 59 frames it stands at 0.983 s, short of the first event.
  anim.SetSpeed("BulletCam", 1.0f / Time::timeScale());  // normal speed in slow motion
  anim.Play("BulletCam");
  Frames(59);
  EXPECT_TRUE(events.trail.empty());
  Frames(2);
  ASSERT_EQ(events.trail.size(), 1u);
  EXPECT_EQ(events.trail[0], 60u);  // 60 frames × 1/120 s × 2 reaches 1.0 exactly at frame 60
  // This makes 131 frames in all, beyond the 120 that the 2 s clip needs.
  Frames(70);
  EXPECT_EQ(events.trail.size(), 2u);  // the event on the last instant fires as the clip ends
  EXPECT_FALSE(anim.isPlaying());
}

TEST_F(LegacyFixture, DefaultClipPlaysWhenTheObjectBecomesActive) {
  chain->SetActive(false);
  auto& anim = chain->AddComponent<Animation>();
  // Setting the default clip is enough for activation to start it, with no AddClip or Play.
  anim.clip = clip_library::Chain();
  EXPECT_FALSE(anim.isPlaying());
  chain->SetActive(true);
  EXPECT_TRUE(anim.IsPlaying("ChainAnimation"));
  anim.Stop();
  EXPECT_FALSE(anim.isPlaying());
}

}  // namespace
}  // namespace mech

namespace mech {
namespace {

TEST_F(LegacyFixture, CrossFadeHandsOverAndStopsTheOldClip) {
  auto hold = [](const char* name, float yaw) {
    auto c = AnimationClip::Create(name, 1.0f, true);
    c->Rotation("Chain", {{0, {0, yaw, 0}}, {1, {0, yaw, 0}}}, Interpolation::Linear);
    return c;
  };
  auto& anim = chain->AddComponent<Animation>();
  anim.AddClip(hold("Left", 0));
  anim.AddClip(hold("Right", 40));
  anim.Play("Left");
  Frames(2);
  anim.CrossFade("Right", 0.5f);
  Frames(15);
  // After 15 of the fade's 30 frames the yaw is midway between 0 and 40, and the old clip still
  // counts as playing.
  EXPECT_NEAR(link->localEulerAngles().y, 20.0f, 1.5f);
  EXPECT_TRUE(anim.IsPlaying("Left"));
  // Frame 31 is past the end of the fade, so the old clip, although it loops, must have been
  // stopped.
  Frames(16);
  EXPECT_NEAR(link->localEulerAngles().y, 40.0f, 1e-3f);
  EXPECT_FALSE(anim.IsPlaying("Left"));
  EXPECT_TRUE(anim.IsPlaying("Right"));
}

}  // namespace
}  // namespace mech
