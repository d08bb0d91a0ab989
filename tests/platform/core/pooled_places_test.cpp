// Transforms and life tokens come from pools that hand released places out again, the last
// released first; a transform's token sits in its place, so the place comes back only once nothing
// holds the token. Whatever still holds on to an object that died, in whichever way it came to
// hold it, must read it as gone and never reach an object that took its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace mech {
namespace {

struct HoldCase {
  std::string name;
  // Turns a fresh Ref into the one that is kept: copied, assigned, moved, converted.
  std::function<Ref<Component>(Ref<Transform>)> keep;
  friend void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }
};

class StaleRef : public ::testing::TestWithParam<HoldCase> {};

TEST_P(StaleRef, StaysDeadWhenNewObjectsTakeTheDeadOnesPlaces) {
  Log::SetEcho(false);
  Engine engine;
  constexpr int kCount = 100;
  std::vector<GameObject*> old;
  std::vector<Transform*> places;
  std::vector<Ref<Component>> kept;
  for (int i = 0; i < kCount; i++) {
    old.push_back(&engine.CreateObject("Old"));
    places.push_back(&old.back()->transform());
    kept.push_back(GetParam().keep(Ref<Transform>(old.back()->transform())));
  }
  for (GameObject* go : old) engine.Destroy(go);
  engine.Frame(0.1);  // destroyed at the end of the frame, their memory freed with it
  // While the kept refs hold the dead transforms' tokens, their places are not handed out.
  std::vector<GameObject*> fresh;
  for (int i = 0; i < kCount; i++) fresh.push_back(&engine.CreateObject("New"));
  for (GameObject* go : fresh)
    EXPECT_EQ(std::find(places.begin(), places.end(), &go->transform()), places.end()) << "a held place was reused";
  for (int i = 0; i < kCount; i++) EXPECT_EQ(kept[static_cast<size_t>(i)].get(), nullptr) << "kept ref " << i;
  // Let go of half of them: those places come back, the others stay out.
  std::vector<Transform*> released;
  for (int i = 0; i < kCount; i += 2) {
    kept[static_cast<size_t>(i)].reset();
    released.push_back(places[static_cast<size_t>(i)]);
  }
  std::vector<GameObject*> later;
  for (int i = 0; i < kCount; i++) later.push_back(&engine.CreateObject("Later"));
  int reused = 0;
  for (GameObject* go : later) {
    Transform* t = &go->transform();
    reused += std::find(released.begin(), released.end(), t) != released.end();
    for (int i = 1; i < kCount; i += 2) EXPECT_NE(t, places[static_cast<size_t>(i)]) << "a held place was reused";
  }
  ASSERT_GT(reused, 0) << "no new transform took a dead one's place: nothing here is tested";
  for (int i = 1; i < kCount; i += 2) EXPECT_EQ(kept[static_cast<size_t>(i)].get(), nullptr) << "kept ref " << i;
  for (GameObject* go : later) {
    Ref<Transform> now(go->transform());
    EXPECT_EQ(now.get(), &go->transform());
  }
}

INSTANTIATE_TEST_SUITE_P(Holds, StaleRef,
                         ::testing::Values(HoldCase{"Converted", [](Ref<Transform> r) { return Ref<Component>(r); }},
                                           HoldCase{"CopiedThenOriginalDropped",
                                                    [](Ref<Transform> r) {
                                                      Ref<Transform> copy(r);
                                                      r.reset();
                                                      return Ref<Component>(copy);
                                                    }},
                                           HoldCase{"AssignedOverAnotherLiveRef",
                                                    [](Ref<Transform> r) {
                                                      Ref<Transform> other;
                                                      other = r;
                                                      other = other;  // assigning a ref to itself keeps its hold
                                                      return Ref<Component>(other);
                                                    }},
                                           HoldCase{"MovedThroughAGrowingList",
                                                    [](Ref<Transform> r) {
                                                      std::vector<Ref<Transform>> list;
                                                      for (int i = 0; i < 20; i++)
                                                        list.push_back(i == 0 ? std::move(r) : nullptr);
                                                      Ref<Transform> back = std::move(list.front());
                                                      return Ref<Component>(back);
                                                    }}),
                         [](const auto& info) { return info.param.name; });

TEST(PooledPlaces, ATransformInADeadChildsPlaceStillFollowsItsNewParent) {
  Log::SetEcho(false);
  Engine engine;
  GameObject& parent = engine.CreateObject("Parent");
  GameObject& child = engine.CreateObject("Child", &parent.transform());
  engine.DestroyImmediate(&child);
  engine.Frame(0.1);
  Transform& next = engine.CreateObject("Next", &parent.transform()).transform();
  next.SetLocalPosition({1, 0, 0});
  ASSERT_EQ(next.position(), Vec3(1, 0, 0));
  parent.transform().SetPosition({0, 5, 0});
  EXPECT_EQ(next.position(), Vec3(1, 5, 0));
}

}  // namespace
}  // namespace mech
