// The frame loop visits each behaviour only in the callbacks its type overrides, keeps the order in
// which behaviours began running, and applies changes made during a pass from the next pass on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace mech {
namespace {

// Each callback appends "id.Callback" here, so the order of the entries is the order of the calls.
std::vector<std::string> g_calls;

class Named : public Behaviour {
  MECH_COMPONENT(Named, Behaviour)
 public:
  std::string id = "?";
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }  // not a per-frame callback
};

class Updater : public Named {
  MECH_COMPONENT(Updater, Named)
 public:
  // Lets a test change the engine in the middle of an Update pass.
  std::function<void()> onUpdate;
  void Update() override {
    g_calls.push_back(id + ".Update");
    if (onUpdate) onUpdate();
  }
};

class InheritsUpdate : public Updater {
  // Overrides nothing itself: its Update phase has to be found through Updater.
  MECH_COMPONENT(InheritsUpdate, Updater)
};

class AllThree : public Updater {
  // Update comes from Updater and the other two callbacks are added here, so all three phases
  // apply.
  MECH_COMPONENT(AllThree, Updater)
 protected:  // overrides need not be public
  void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
};

class OnlyLate : public Named {
  MECH_COMPONENT(OnlyLate, Named)
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
};

TEST(FramePhasesTest, EachTypeKnowsWhichPerFrameCallbacksItOverrides) {
  struct Case {
    const TypeInfo& type;
    bool fixed, update, late;
  };
  for (const Case& c :
       {Case{Named::StaticType(), false, false, false}, Case{Updater::StaticType(), false, true, false},
        Case{InheritsUpdate::StaticType(), false, true, false}, Case{AllThree::StaticType(), true, true, true},
        Case{OnlyLate::StaticType(), false, false, true}, Case{Transform::StaticType(), false, false, false}}) {
    SCOPED_TRACE(c.type.name());
    // phases() is a bit mask with one bit per phase, and the constants are bit positions. For
    // Updater, only the shift by kUpdatePhase leaves a 1 in the lowest bit.
    EXPECT_EQ((c.type.phases() >> kFixedUpdatePhase) & 1, c.fixed);
    EXPECT_EQ((c.type.phases() >> kUpdatePhase) & 1, c.update);
    EXPECT_EQ((c.type.phases() >> kLateUpdatePhase) & 1, c.late);
  }
}

class FramePhasesFixture : public ::testing::Test {
 protected:
  Engine engine;
  void SetUp() override { g_calls.clear(); }
  template <class T>
  T& Add(const std::string& id) {
    // The object is switched off before the component is added, which holds back OnEnable until
    // the id is set. Otherwise the log would show "?.OnEnable".
    GameObject& go = engine.CreateObject(id);
    go.SetActive(false);  // named before its first callback
    auto& b = go.AddComponent<T>();
    b.id = id;
    go.SetActive(true);
    return b;
  }
  // One fixed step per frame.
  std::vector<std::string> Frame() {
    // Clearing first makes the result hold this frame's calls alone, without those made by setup
    // between frames.
    g_calls.clear();
    engine.Frame(engine.time().fixedDelta);
    return g_calls;
  }
};

TEST_F(FramePhasesFixture, EachPhaseVisitsOnlyItsOverridersInTheOrderTheyBeganRunning) {
  Add<AllThree>("a");
  Add<Named>("n");
  Add<InheritsUpdate>("i");
  Add<OnlyLate>("l");
  AllThree& c = Add<AllThree>("c");
  Frame();  // starts
  // One phase finishes for all behaviours before the next begins. "n" is missing because it
  // overrides no per-frame callback.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.FixedUpdate", "c.FixedUpdate", "a.Update", "i.Update", "c.Update",
                                               "a.LateUpdate", "l.LateUpdate", "c.LateUpdate"}));
  c.SetEnabled(false);
  Frame();
  c.SetEnabled(true);  // running again, now after the others
  g_calls.clear();
  // Switching off and on moves a behaviour to the back even with no frame in between. The order
  // goes from a, i, l, c to i, l, c, a, and each phase shows its own part of it: c, a for
  // FixedUpdate and i, c, a for Update.
  engine.Find("a")->GetComponent<AllThree>()->SetEnabled(false);
  engine.Find("a")->GetComponent<AllThree>()->SetEnabled(true);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"c.FixedUpdate", "a.FixedUpdate", "i.Update", "c.Update", "a.Update",
                                               "l.LateUpdate", "c.LateUpdate", "a.LateUpdate"}));
}

TEST_F(FramePhasesFixture, ChangesDuringAPassTakeEffectFromTheNextPass) {
  Updater& first = Add<Updater>("first");
  AllThree& victim = Add<AllThree>("victim");
  Frame();
  Updater* added = nullptr;
  first.onUpdate = [&] {
    // The callback runs in every frame, but the change must happen once; the second frame then
    // shows its lasting effect.
    if (added) return;
    victim.SetEnabled(false);  // stops at once: no Update or LateUpdate left in this frame
    added = &Add<Updater>("added");
  };
  // The victim's FixedUpdate had already run when the Update pass switched it off. The new object
  // gets OnEnable at once, inside Add, but its Update waits for the next frame.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"victim.FixedUpdate", "first.Update", "added.OnEnable"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"first.Update", "added.Update"}));
}

TEST_F(FramePhasesFixture, ManyStoppedBehavioursAreDroppedFromTheListsWithoutLosingOrder) {
  std::vector<Updater*> all;
  for (int i = 0; i < 200; i++) all.push_back(&Add<Updater>(std::to_string(i)));
  Frame();
  // Keeps every tenth object and destroys the other 180, so that most entries in the lists are
  // dead.
  for (int i = 0; i < 200; i++)
    if (i % 10 != 0) engine.Destroy(&all[i]->gameObject());
  Frame();  // the lists are packed at the end of this frame
  EXPECT_EQ(Frame(), (std::vector<std::string>{"0.Update",   "10.Update",  "20.Update",  "30.Update",  "40.Update",
                                               "50.Update",  "60.Update",  "70.Update",  "80.Update",  "90.Update",
                                               "100.Update", "110.Update", "120.Update", "130.Update", "140.Update",
                                               "150.Update", "160.Update", "170.Update", "180.Update", "190.Update"}));
  // Indices 50 and 20 are multiples of ten, so these pointers still lead to living objects. Of the
  // 20 survivors, 18 go on updating.
  all[50]->SetEnabled(false);
  all[20]->SetEnabled(false);
  EXPECT_EQ(Frame().size(), 18u);
}

// Destroys itself and, from OnDestroy, makes a successor that does the same, `remaining` times.
class Chain : public Behaviour {
  MECH_COMPONENT(Chain, Behaviour)
 public:
  int remaining = 0;
  void OnDestroy() override {
    // The last link makes no successor, which ends the chain.
    if (remaining <= 0) return;
    Engine& engine = gameObject().engine();
    auto& next = engine.CreateObject("Chain").AddComponent<Chain>();
    next.remaining = remaining - 1;
    // Asking for destruction from within OnDestroy adds work while the engine is already
    // destroying, so it needs another pass.
    engine.Destroy(&next.gameObject());
  }
};

TEST(DestroyCascadeTest, ACascadeSettlesInItsFrameOrIsReportedAndCarriedOver) {
  struct Case {
    int links;
    bool settles;
  };
  // Ten links fit into the 64 passes of one frame; 500 do not, and the rest must be carried over.
  for (const Case& c : {Case{10, true}, Case{500, false}}) {
    SCOPED_TRACE(c.links);
    Log::SetEcho(false);
    Log::Clear();
    Engine engine;
    auto& head = engine.CreateObject("Chain").AddComponent<Chain>();
    head.remaining = c.links;
    engine.Destroy(&head.gameObject());
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(Log::Contains("destroy cascade did not settle in 64 passes"), !c.settles);
    // Each link makes one successor as it goes, so a chain cut short leaves just its newest
    // object.
    EXPECT_EQ(engine.objectCount(), c.settles ? 0u : 1u) << "what is left waits for the next frame";
    // At 64 passes a frame, 20 frames give 1280 passes, ample for 501 objects. The bound stops the
    // test from hanging if the chain never ends.
    for (int i = 0; i < 20 && engine.objectCount() > 0; i++) engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.objectCount(), 0u);
    Log::SetEcho(true);
  }
}

// Notes when its memory is released.
class Victim : public Behaviour {
  MECH_COMPONENT(Victim, Behaviour)
 public:
  bool* freed = nullptr;
  // Writes through the pointer unchecked, so freed must be set before the component dies.
  ~Victim() override { *freed = true; }
};

TEST(DestroyComponentTest, ADestroyedComponentLeavesItsObjectAndIsFreedAtTheEndOfTheFrame) {
  Engine engine;
  GameObject& go = engine.CreateObject("Holder");
  bool freed = false;
  auto& victim = go.AddComponent<Victim>();
  victim.freed = &freed;
  auto& killer = go.AddComponent<Updater>();
  bool freedBeforeFrameEnd = false;
  killer.onUpdate = [&] {
    engine.Destroy(&victim);
    // Read while the Update pass is still running: the victim has been given up, but its memory
    // must still be there.
    freedBeforeFrameEnd = freed;
    killer.onUpdate = nullptr;
  };
  engine.Frame(1.0 / 60.0);
  EXPECT_FALSE(freedBeforeFrameEnd);
  EXPECT_TRUE(freed) << "released with the frame, not kept";
  EXPECT_EQ(go.GetComponent<Victim>(), nullptr);
  // Destroying a component takes neither its object nor the component beside it.
  EXPECT_TRUE(go.IsAlive());
  EXPECT_EQ(go.GetComponent<Updater>(), &killer);
}

}  // namespace
}  // namespace mech
