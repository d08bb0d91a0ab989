/*
 * Checks when behaviours get their callbacks as objects are made, switched, reparented and
 * destroyed. Recorder appends each callback to g_calls, and the tests compare that list with the
 * expected order. Awake and OnEnable come as soon as an object is active, Start and Update wait
 * for a frame, and Destroy takes effect at a frame's end. Lookups by path and Ref are covered too,
 * for objects that are inactive or gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace mech {
namespace {

std::vector<std::string> g_calls;

class Recorder : public Behaviour {
  MECH_COMPONENT(Recorder, Behaviour)
 public:
  explicit Recorder(std::string id = "r") : id_(std::move(id)) {}
  void Awake() override { g_calls.push_back(id_ + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id_ + ".OnEnable"); }
  void Start() override { g_calls.push_back(id_ + ".Start"); }
  void Update() override { g_calls.push_back(id_ + ".Update"); }
  void OnDisable() override { g_calls.push_back(id_ + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id_ + ".OnDestroy"); }

 private:
  std::string id_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  // The list outlives each test, while the engine is made anew with the fixture.
  void SetUp() override { g_calls.clear(); }
  Engine engine;
  void Frame() { engine.Frame(1.0 / 60.0); }
};

TEST_F(LifecycleTest, AwakeThenOnEnableThenStartOnceBeforeFirstUpdate) {
  GameObject& go = engine.CreateObject("A");
  // The id goes to the constructor, so it is already known when Awake runs inside AddComponent.
  go.AddComponent<Recorder>("a");
  Frame();
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, PrefabIsBuiltBeforeAnyCallbackAndPlacedFirst) {
  // Starts at a value the prefab is not placed at, so an Awake that never ran would show.
  Vec3 seenPosition{-1.0f};
  struct Probe : Behaviour {
    MECH_COMPONENT(Probe, Behaviour)
   public:
    Vec3* out = nullptr;
    // Relies on out being set. The builder does that after AddComponent returns, which works only
    // because callbacks are held back until the whole prefab is built.
    void Awake() override {
      *out = transform().position();
      // The child added by the builder already exists when Awake runs.
      g_calls.push_back(transform().childCount() == 1 ? "child-present" : "child-missing");
    }
  };
  Prefab prefab{"Thing", [&](GameObject& root) {
                  root.AddComponent<Probe>().out = &seenPosition;
                  engine.CreateObject("Child", &root.transform()).AddComponent<Recorder>("child");
                  g_calls.push_back("built");
                }};
  GameObject& go = engine.Instantiate(prefab, Vec3(1, 2, 3), Identity());
  EXPECT_EQ(go.name(), "Thing");
  EXPECT_EQ(seenPosition, Vec3(1, 2, 3));
  // The root wakes before its child, and neither wakes before the builder has ended.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"built", "child-present", "child.Awake", "child.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesSubtreeAndReactivationDoesNotAwakeAgain) {
  GameObject& parent = engine.CreateObject("P");
  GameObject& child = engine.CreateObject("C", &parent.transform());
  child.AddComponent<Recorder>("c");
  Frame();
  g_calls.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own switch is untouched; only the combined state follows the parent.
  EXPECT_TRUE(child.activeSelf());
  Frame();
  parent.SetActive(true);
  Frame();
  // The frame spent inactive adds nothing, and coming back repeats neither Awake nor Start.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNoAwakeUntilActivated) {
  GameObject& go = engine.CreateObject("A");
  go.SetActive(false);
  go.AddComponent<Recorder>("a");
  Frame();
  EXPECT_TRUE(g_calls.empty());
  go.SetActive(true);
  // No frame has run since SetActive, so both callbacks came from that call itself.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButNotEnabled) {
  GameObject& go = engine.CreateObject("A");
  // Inactive first, so that the behaviour can be disabled before Awake and OnEnable are due.
  go.SetActive(false);
  auto& r = go.AddComponent<Recorder>("a");
  r.SetEnabled(false);
  go.SetActive(true);
  Frame();
  // Being disabled holds back OnEnable, Start and Update, but not Awake.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake"}));
  r.SetEnabled(true);
  Frame();
  // Start was still owed and comes in the first frame after enabling, ahead of Update.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
  r.SetEnabled(false);
  EXPECT_EQ(g_calls.back(), "a.OnDisable");
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndRefReadsNone) {
  GameObject& go = engine.CreateObject("A");
  auto& r = go.AddComponent<Recorder>("a");
  Ref<GameObject> refGo(go);
  Ref<Recorder> refR(r);
  Frame();
  engine.Destroy(&go);
  EXPECT_TRUE(refGo);  // still there until the frame ends
  Frame();
  EXPECT_FALSE(refGo);
  EXPECT_FALSE(refR);
  EXPECT_EQ(refR.get(), nullptr);
  EXPECT_EQ(engine.objectCount(), 0u);
  EXPECT_EQ(g_calls.back(), "a.OnDestroy");
  // OnDisable comes just before OnDestroy, so a behaviour is always switched off before it is
  // destroyed here.
  EXPECT_EQ(g_calls[g_calls.size() - 2], "a.OnDisable");
}

TEST_F(LifecycleTest, DestroyAfterDelayCountsGameTime) {
  GameObject& go = engine.CreateObject("A");
  Ref<GameObject> ref(go);
  engine.Destroy(&go, 1.0f);
  Time::SetTimeScale(0.5f);
  for (int i = 0; i < 90; i++) Frame();  // 1.5 s real = 0.75 s game
  EXPECT_TRUE(ref);
  // Now 130 frames have passed: about 2.17 s real, or 1.08 s of game time, which is past the delay
  // of 1 s.
  for (int i = 0; i < 40; i++) Frame();
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, UpdateThatDestroysItselfImmediatelyIsSafe) {
  struct SelfDestroyer : Behaviour {
    MECH_COMPONENT(SelfDestroyer, Behaviour)
   public:
    // The behaviour and its object go away while the engine is still inside the Update pass that
    // called it.
    void Update() override { gameObject().engine().DestroyImmediate(&gameObject()); }
  };
  // Five in a row ahead of the recorder: if a removal made the pass skip a neighbour, an object
  // would be left over or an "r.Update" lost.
  for (int i = 0; i < 5; i++) engine.CreateObject("S").AddComponent<SelfDestroyer>();
  engine.CreateObject("R").AddComponent<Recorder>("r");
  Frame();
  Frame();
  EXPECT_EQ(engine.objectCount(), 1u);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 2);
}

TEST_F(LifecycleTest, BehaviourEnabledDuringUpdateStartsNextFrame) {
  GameObject& go = engine.CreateObject("A");
  Recorder* late = nullptr;
  struct Spawner : Behaviour {
    MECH_COMPONENT(Spawner, Behaviour)
   public:
    // A local class cannot use the test's local variables, so it gets the address of late instead.
    Recorder** out = nullptr;
    void Update() override {
      // Update runs in both frames, but only the first finds the pointer null, so a single
      // Recorder is added.
      if (!*out) *out = &gameObject().AddComponent<Recorder>("late");
    }
  };
  go.AddComponent<Spawner>().out = &late;
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, FindByPathAndWildcard) {
  GameObject& hud = engine.CreateObject("HUD");
  GameObject& jump = engine.CreateObject("JumpButton", &hud.transform());
  engine.CreateObject("Other");
  EXPECT_EQ(engine.Find("HUD/JumpButton"), &jump);
  EXPECT_EQ(engine.Find("**/JumpButton"), &jump);
  EXPECT_EQ(engine.Find("HUD/Missing"), nullptr);
  EXPECT_EQ(jump.Path(), "HUD/JumpButton");
  hud.SetActive(false);
  // The button itself is still switched on; it is its parent that makes it inactive. The last
  // argument decides whether such objects are found.
  EXPECT_EQ(engine.Find("HUD/JumpButton", false), nullptr);
  EXPECT_EQ(engine.Find("HUD/JumpButton", true), &jump);
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
  GameObject& inactive = engine.CreateObject("Inactive");
  inactive.SetActive(false);
  GameObject& go = engine.CreateObject("Go");
  go.AddComponent<Recorder>("g");
  go.transform().SetPosition({5, 0, 0});
  inactive.transform().SetPosition({1, 0, 0});
  go.transform().SetParent(&inactive.transform());
  // Reparenting keeps the world position, so the local one becomes 5 - 1 = 4.
  EXPECT_EQ(go.transform().localPosition(), Vec3(4, 0, 0));
  EXPECT_FALSE(go.activeInHierarchy());
  EXPECT_EQ(g_calls.back(), "g.OnDisable");
}

}  // namespace
}  // namespace mech
