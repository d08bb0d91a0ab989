// World values are cached and invalidated on change: every way a world pose can change must show
// in the next read, anywhere below the change, and only there.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace mech {
namespace {

// The world matrix from the local values up the chain, with no cache involved.
Mat4 Reference(const Transform& t) {
  Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
               glm::scale(Mat4(1.0f), t.localScale());
  return t.parent() ? Reference(*t.parent()) * local : local;
}

void ExpectMatches(const Transform& t, const std::string& where) {
  Mat4 want = Reference(t);
  Mat4 got = t.localToWorldMatrix();
  for (int c = 0; c < 4; c++)
    for (int r = 0; r < 4; r++) EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << where << " [" << c << "][" << r << "]";
  EXPECT_NEAR(glm::length(t.position() - Vec3(want[3])), 0.0f, 1e-4f) << where;
  Vec3 probe(0.3f, -1.2f, 2.5f);
  EXPECT_NEAR(glm::length(t.InverseTransformPoint(Vec3(want * Vec4(probe, 1.0f))) - probe), 0.0f, 1e-3f) << where;
  EXPECT_NEAR(glm::length(t.forward() - glm::normalize(Vec3(want[2]))), 0.0f, 1e-4f) << where;
}

struct Chain {
  Engine engine;
  GameObject& a = engine.CreateObject("A");
  GameObject& b = engine.CreateObject("B", &a.transform());
  GameObject& c = engine.CreateObject("C", &b.transform());
  GameObject& other = engine.CreateObject("Other");
  Chain() {
    a.transform().SetPosition({1, 2, 3});
    a.transform().SetEulerAngles({0, 30, 0});
    b.transform().SetLocalPosition({0, 1, 4});
    b.transform().SetLocalScale({2, 2, 2});
    c.transform().SetLocalPosition({1, 0, 0});
    other.transform().SetPosition({-5, 0, 0});
    other.transform().SetEulerAngles({10, 0, 45});
  }
  void WarmAll() {
    for (GameObject* g : {&a, &b, &c, &other}) g->transform().localToWorldMatrix();
  }
};

struct ChangeCase {
  const char* name;
  std::function<void(Chain&)> change;
};

class TransformCacheTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(TransformCacheTest, EveryReadAfterAChangeMatchesTheChain) {
  Chain chain;
  chain.WarmAll();  // the cache is full before the change, so staleness would show
  uint64_t before = chain.c.transform().changeStamp();
  GetParam().change(chain);
  for (GameObject* g : {&chain.a, &chain.b, &chain.c, &chain.other}) ExpectMatches(g->transform(), g->name());
  EXPECT_NE(chain.c.transform().changeStamp(), before) << "the leaf's pose changed, so must its stamp";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCacheTest,
    ::testing::Values(
        ChangeCase{"RootLocalPosition",
                   [](Chain& ch) {
                     ch.a.transform().SetLocalPosition({7, 0, -2});
                   }},
        ChangeCase{"RootRotation",
                   [](Chain& ch) {
                     ch.a.transform().SetRotation(FromEuler({0, -75, 20}));
                   }},
        ChangeCase{"MiddleScale",
                   [](Chain& ch) {
                     ch.b.transform().SetLocalScale({1, 3, 0.5f});
                   }},
        ChangeCase{"MiddleEuler",
                   [](Chain& ch) {
                     ch.b.transform().SetLocalEulerAngles({0, 0, 90});
                   }},
        ChangeCase{"LeafWorldPosition",
                   [](Chain& ch) {
                     ch.c.transform().SetPosition({4, 4, 4});
                   }},
        ChangeCase{"MiddleRotateLocal",
                   [](Chain& ch) {
                     ch.b.transform().Rotate({0, 45, 0});
                   }},
        ChangeCase{"MiddleRotateAround",
                   [](Chain& ch) {
                     ch.b.transform().RotateAround({0, 0, 0}, {0, 1, 0}, 60.0f);
                   }},
        ChangeCase{"MiddleLookAt", [](Chain& ch) { ch.b.transform().LookAt(Vec3(9, 1, 9)); }},
        ChangeCase{"ReparentMiddleKeepingWorld", [](Chain& ch) { ch.b.transform().SetParent(&ch.other.transform()); }},
        ChangeCase{"ReparentMiddleKeepingLocal",
                   [](Chain& ch) { ch.b.transform().SetParent(&ch.other.transform(), false); }},
        ChangeCase{"LeafToRootKeepingLocal", [](Chain& ch) { ch.c.transform().SetParent(nullptr, false); }},
        ChangeCase{"NewParentMovedAfterReparent",
                   [](Chain& ch) {
                     ch.c.transform().SetParent(&ch.other.transform());
                     ch.c.transform().position();  // cached under the new parent
                     ch.other.transform().SetLocalPosition({0, 9, 0});
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransformCache, OldParentNoLongerMovesAReparentedChild) {
  Chain chain;
  chain.c.transform().SetParent(&chain.other.transform());
  Vec3 p = chain.c.transform().position();
  uint64_t stamp = chain.c.transform().changeStamp();
  chain.a.transform().SetPosition({100, 0, 0});
  EXPECT_EQ(chain.c.transform().position(), p);
  EXPECT_EQ(chain.c.transform().changeStamp(), stamp);
}

TEST(TransformCache, ASiblingsChangeLeavesOthersStampsAlone) {
  Chain chain;
  uint64_t other = chain.other.transform().changeStamp(), b = chain.b.transform().changeStamp();
  chain.c.transform().SetLocalPosition({0, 0, 1});
  EXPECT_EQ(chain.other.transform().changeStamp(), other);
  EXPECT_EQ(chain.b.transform().changeStamp(), b);
}

// A change to a transform that is already stale marks nothing below it: a stamp read while the
// leaf was stale, or two changes with no read between them, must still show every change.
TEST(TransformCache, ChangesToAStaleChainStillMoveTheStampsRead) {
  struct Step {
    const char* name;
    std::function<void(Chain&)> first, second;
  };
  const std::vector<Step> steps{
      {"root twice",
       [](Chain& ch) {
         ch.a.transform().SetPosition({5, 0, 0});
       },
       [](Chain& ch) {
         ch.a.transform().SetPosition({6, 0, 0});
       }},
      {"leaf then root",
       [](Chain& ch) {
         ch.c.transform().SetLocalPosition({0, 3, 0});
       },
       [](Chain& ch) {
         ch.a.transform().SetEulerAngles({0, 90, 0});
       }},
      {"middle then its parent",
       [](Chain& ch) {
         ch.b.transform().SetLocalScale({3, 3, 3});
       },
       [](Chain& ch) {
         ch.a.transform().SetLocalPosition({0, -4, 0});
       }},
      {"root then a reparent",
       [](Chain& ch) {
         ch.a.transform().SetPosition({5, 0, 0});
       },
       [](Chain& ch) { ch.b.transform().SetParent(&ch.other.transform(), false); }},
  };
  for (const Step& s : steps) {
    Chain chain;
    chain.WarmAll();
    s.first(chain);
    // Only the stamps are read between the changes: nobody asks for a world value.
    uint64_t leaf = chain.c.transform().changeStamp(), middle = chain.b.transform().changeStamp();
    s.second(chain);
    EXPECT_NE(chain.c.transform().changeStamp(), leaf) << s.name;
    EXPECT_NE(chain.b.transform().changeStamp(), middle) << s.name;
    for (GameObject* g : {&chain.a, &chain.b, &chain.c, &chain.other}) ExpectMatches(g->transform(), s.name);
  }
  // Two changes in a row with no read at all: the stamp read before both moves, the values follow.
  Chain chain;
  chain.WarmAll();
  uint64_t before = chain.c.transform().changeStamp();
  chain.a.transform().SetPosition({2, 0, 0});
  chain.b.transform().SetLocalPosition({0, 0, 9});
  chain.a.transform().SetPosition({3, 0, 0});
  EXPECT_NE(chain.c.transform().changeStamp(), before);
  ExpectMatches(chain.c.transform(), "after three changes");
}

TEST(TransformCache, DeepChainFollowsItsRoot) {
  Engine engine;
  std::vector<Transform*> chain{&engine.CreateObject("0").transform()};
  for (int i = 1; i < 64; i++) {
    Transform& t = engine.CreateObject(std::to_string(i), chain.back()).transform();
    t.SetLocalPosition({0, 0, 1});
    t.SetLocalEulerAngles({0, 3, 0});
    chain.push_back(&t);
  }
  ExpectMatches(*chain.back(), "leaf before");
  chain.front()->SetPosition({0, 5, 0});
  chain[32]->SetLocalScale({1, 2, 1});
  ExpectMatches(*chain.back(), "leaf after");
  ExpectMatches(*chain[31], "above the scaled link");
}

// Two identical hierarchies take the same changes (world and local setters, a reparent); one has
// its world values read between the changes in a random order, as culling or physics would, the
// other only at the end. Every world value and every local value a world setter worked out must
// come out the same to the last bit: a cached pose has one way of being computed, whoever asks.
TEST(TransformCache, WorldValuesDoNotDependOnWhoReadsFirstOrWhen) {
  struct Tree {
    Engine engine;
    std::vector<Transform*> all;
    explicit Tree(std::mt19937 rng) {
      std::uniform_real_distribution<float> u(-3.0f, 3.0f), angle(0.0f, 360.0f), scale(0.4f, 2.5f);
      for (int i = 0; i < 48; i++) {
        Transform* parent = i < 4 ? nullptr : all[rng() % all.size()];
        Transform& t = engine.CreateObject(std::to_string(i), parent).transform();
        t.SetLocalPosition({u(rng), u(rng), u(rng)});
        t.SetLocalEulerAngles({angle(rng), angle(rng), angle(rng)});
        t.SetLocalScale({scale(rng), scale(rng), scale(rng)});
        all.push_back(&t);
      }
    }
  };
  const std::mt19937 built(21);
  Tree read(built), unread(built);
  std::mt19937 changes(4), reads(8);
  std::uniform_real_distribution<float> u(-3.0f, 3.0f), angle(0.0f, 360.0f);
  for (int step = 0; step < 400; step++) {
    const size_t who = changes() % read.all.size();
    const int kind = static_cast<int>(changes() % 6);
    const Vec3 v{u(changes), u(changes), u(changes)}, e{angle(changes), angle(changes), angle(changes)};
    const size_t other = changes() % read.all.size();
    for (Tree* tree : {&read, &unread}) {
      Transform& t = *tree->all[who];
      switch (kind) {
        case 0:
          t.SetLocalPosition(v);
          break;
        case 1:
          t.SetPosition(v);
          break;  // through the parent's inverse
        case 2:
          t.SetRotation(FromEuler(e));
          break;
        case 3:
          t.Rotate(e, true);
          break;
        case 4:
          t.SetLocalScale(glm::abs(v) + Vec3(0.3f));
          break;
        default:
          t.SetParent(tree->all[other]);
          break;  // keeping the world pose (refused for a cycle)
      }
    }
    // Culling's and physics's reads: a few transforms, in no particular order, any kind of value.
    for (int n = static_cast<int>(reads() % 5); n > 0; n--) {
      const Transform& t = *read.all[reads() % read.all.size()];
      switch (reads() % 4) {
        case 0:
          t.changeStamp();
          break;
        case 1:
          t.position();
          break;
        case 2:
          t.rotation();
          break;
        default:
          t.worldToLocalMatrix();
          break;
      }
    }
  }
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (size_t i = 0; i < read.all.size(); i++) {
    const Transform &a = *read.all[i], &b = *unread.all[i];
    EXPECT_TRUE(same(a.localPosition(), b.localPosition())) << i;
    EXPECT_TRUE(same(a.localRotation(), b.localRotation())) << i;
    EXPECT_TRUE(same(a.localScale(), b.localScale())) << i;
    EXPECT_TRUE(same(a.position(), b.position())) << i;
    EXPECT_TRUE(same(a.rotation(), b.rotation())) << i;
    EXPECT_TRUE(same(a.lossyScale(), b.lossyScale())) << i;
    EXPECT_TRUE(same(a.localToWorldMatrix(), b.localToWorldMatrix())) << i;
    EXPECT_TRUE(same(a.worldToLocalMatrix(), b.worldToLocalMatrix())) << i;
  }
}

}  // namespace
}  // namespace mech
