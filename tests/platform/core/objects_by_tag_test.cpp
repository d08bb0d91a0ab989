// The engine's objects by tag follow every way an object takes, changes or loses a tag: a lookup
// by tag must answer exactly the objects that carry it now.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace mech {
namespace {

// A set makes the comparison independent of the order in which the engine lists the objects.
std::set<std::string> Names(Engine& engine, const std::string& tag) {
  std::set<std::string> names;
  for (GameObject* go : engine.ObjectsTagged(tag)) names.insert(go->name());
  return names;
}

struct Scene {
  // Members are initialised in the order they are declared, so the engine must come before the
  // objects it creates.
  Engine engine;
  GameObject& a = engine.CreateObject("A");
  // A child of A, so destroying A has to take B out of the lookup as well.
  GameObject& b = engine.CreateObject("B", &a.transform());
  GameObject& c = engine.CreateObject("C");
  Scene() {
    a.SetTag("Enemy");
    b.SetTag("Enemy");
    c.SetTag("Bullet");
  }
};

TEST(ObjectsByTag, ALookupAnswersExactlyTheObjectsCarryingTheTagNow) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    std::set<std::string> enemies, bullets;
  };
  const std::vector<Case> cases{
      {"as tagged", [](Scene&) {}, {"A", "B"}, {"C"}},
      {"retagged", [](Scene& s) { s.b.SetTag("Bullet"); }, {"A"}, {"B", "C"}},
      {"untagged", [](Scene& s) { s.a.SetTag("Untagged"); }, {"B"}, {"C"}},
      {"the same tag again", [](Scene& s) { s.a.SetTag("Enemy"); }, {"A", "B"}, {"C"}},
      {"switched off (still tagged)", [](Scene& s) { s.a.SetActive(false); }, {"A", "B"}, {"C"}},
      {"destroyed at once with its child", [](Scene& s) { s.engine.DestroyImmediate(&s.a); }, {}, {"C"}},
      {"destroyed at the frame's end",
       [](Scene& s) {
         // Destroy only queues the object; the frame that follows carries it out.
         s.engine.Destroy(&s.c);
         s.engine.Frame(1.0 / 60);
       },
       {"A", "B"},
       {}},
      {"made and tagged later",
       [](Scene& s) { s.engine.CreateObject("D", &s.c.transform()).SetTag("Enemy"); },
       {"A", "B", "D"},
       {"C"}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh scene, so no change leaks into the next.
    Scene s;
    c.change(s);
    EXPECT_EQ(Names(s.engine, "Enemy"), c.enemies) << c.name;
    EXPECT_EQ(Names(s.engine, "Bullet"), c.bullets) << c.name;
    // "Untagged" means having no tag, so the lookup stays empty even after A was set to it.
    EXPECT_TRUE(s.engine.ObjectsTagged("Untagged").empty()) << c.name;
    // A tag that was never used gives an empty answer.
    EXPECT_TRUE(s.engine.ObjectsTagged("Nobody").empty()) << c.name;
  }
}

}  // namespace
}  // namespace mech
