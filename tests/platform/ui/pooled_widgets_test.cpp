// The widgets tweens drive keep their life tokens in their pooled places: a place comes back only
// once nothing holds its token, so a Ref to a dead widget reads as gone and never reaches a new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/ui/ui.h"

namespace mech {
namespace {

struct WidgetCase {
  std::string name;
  std::function<Component&(GameObject&)> add;
  // Makes the test framework print a failing case by its name.
  friend void PrintTo(const WidgetCase& c, std::ostream* os) { *os << c.name; }
};

class PooledWidget : public ::testing::TestWithParam<WidgetCase> {};

TEST_P(PooledWidget, AHeldPlaceStaysOutUntilLetGo) {
  Log::SetEcho(false);
  Engine engine;
  constexpr int kCount = 50;
  std::vector<GameObject*> old;
  // Kept as bare addresses for comparison; they must not be dereferenced once the widgets are
  // destroyed.
  std::vector<const Component*> places;
  std::vector<Ref<Component>> kept;
  for (int i = 0; i < kCount; i++) {
    old.push_back(&engine.CreateObject("Old"));
    Component& c = GetParam().add(*old.back());
    places.push_back(&c);
    kept.emplace_back(&c);
  }
  // From here the widgets are gone while the refs in kept still hold their tokens, which is the
  // state under test.
  for (GameObject* go : old) engine.Destroy(go);
  engine.Frame(0.1);
  // Adds one widget to each of 50 new objects and returns the addresses. These objects stay alive,
  // so the second batch cannot land on places taken by the first.
  auto made = [&](const char* name) {
    std::vector<const Component*> out;
    for (int i = 0; i < kCount; i++) out.push_back(&GetParam().add(engine.CreateObject(name)));
    return out;
  };
  for (const Component* c : made("New"))
    EXPECT_EQ(std::find(places.begin(), places.end(), c), places.end()) << "a held place was reused";
  for (const auto& r : kept) EXPECT_EQ(r.get(), nullptr);
  // Dropping the refs releases the last hold on the old places, so the next batch may use them.
  for (auto& r : kept) r.reset();
  int reused = 0;
  for (const Component* c : made("Later")) {
    reused += std::find(places.begin(), places.end(), c) != places.end();
    // A fresh Ref must find the new widget, also where the place served a dead one before.
    EXPECT_EQ(Ref<Component>(const_cast<Component*>(c)).get(), c);
  }
  // Any reuse is enough, since the test does not fix the order in which places are handed out.
  EXPECT_GT(reused, 0) << "places let go were never handed out again";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PooledWidget,
    ::testing::Values(
        WidgetCase{"RectTransform", [](GameObject& go) -> Component& { return go.AddComponent<RectTransform>(); }},
        WidgetCase{"Image", [](GameObject& go) -> Component& { return go.AddComponent<Image>(); }},
        WidgetCase{"Text", [](GameObject& go) -> Component& { return go.AddComponent<Text>(); }},
        WidgetCase{"CanvasGroup", [](GameObject& go) -> Component& { return go.AddComponent<CanvasGroup>(); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace mech
