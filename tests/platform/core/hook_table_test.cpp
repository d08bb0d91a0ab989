/*
 * Keeps replaceable functions per engine, each under a typed HookPoint. Of gives an engine's
 * table, where hooks are set and cleared; the static Get looks one up and gives something that
 * tests false if none is set. A replaced function is kept until the frame ends, so a hook may
 * replace itself while it runs.
 */
#include "platform/core/hook_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace mech {
namespace {

// Both points share one signature, so only the point itself can tell their hooks apart.
const HookPoint<int(int)> kTwice{"test.twice"};
const HookPoint<int(int)> kThrice{"test.thrice"};

TEST(HookTableTest, AHookBelongsToItsEngineAndIsGoneInTheNext) {
  {
    Engine first;
    HookTable::Of(first).Set(kTwice, [](int v) { return v * 2; });
    ASSERT_TRUE(HookTable::Get(first, kTwice));
    EXPECT_EQ(HookTable::Get(first, kTwice)(21), 42);
    EXPECT_FALSE(HookTable::Get(first, kThrice)) << "another point of the same signature";
    {
      Engine nested;  // a second engine alive at the same time sees none of the first's hooks
      EXPECT_FALSE(HookTable::Get(nested, kTwice));
      HookTable::Of(nested).Set(kTwice, [](int v) { return v * 3; });
      // The nested engine's tripling hook leaves this one alone: 1 still becomes 2, not 3.
      EXPECT_EQ(HookTable::Get(first, kTwice)(1), 2);
    }
    EXPECT_EQ(HookTable::Get(first, kTwice)(1), 2);
  }
  Engine next;
  EXPECT_FALSE(HookTable::Get(next, kTwice));
  EXPECT_EQ(next.FindSystem<HookTable>(), nullptr) << "asking for a hook makes no table";
}

TEST(HookTableTest, AnEmptyFunctionUninstalls) {
  Engine engine;
  HookTable& hooks = HookTable::Of(engine);
  hooks.Set(kTwice, [](int v) { return v * 2; });
  hooks.Set(kThrice, [](int v) { return v * 3; });
  hooks.Clear(kTwice);
  EXPECT_FALSE(HookTable::Get(engine, kTwice));
  EXPECT_EQ(HookTable::Get(engine, kThrice)(2), 6);
  // Setting null counts as clearing, so no empty entry stays in the count.
  hooks.Set(kThrice, nullptr);
  EXPECT_EQ(hooks.installedCount(), 0u);
}

// Records when the state captured by a hook is freed.
struct Witness {
  explicit Witness(bool* f) : freed(f) {}
  ~Witness() { *freed = true; }
  bool* freed;
};

TEST(HookTableTest, AHookReplacedFromInsideItselfKeepsItsStateUntilTheFrameEnds) {
  Engine engine;
  bool freed = false;
  bool stateAliveAfterReplace = false;
  auto witness = std::make_shared<Witness>(&freed);
  HookTable::Of(engine).Set(kTwice, [&engine, &stateAliveAfterReplace, witness](int v) {
    HookTable::Of(engine).Set(kTwice, [](int x) { return x + 1; });
    stateAliveAfterReplace = !*witness->freed;  // reads its own capture after being replaced
    return v * 2;
  });
  // Drops the test's own share, leaving the hook's capture as the last owner; otherwise freed
  // could not turn true.
  witness.reset();
  // The call that replaces the hook still finishes with the old code, 5 * 2 = 10; the next one
  // uses the new code, 5 + 1 = 6.
  EXPECT_EQ(HookTable::Get(engine, kTwice)(5), 10);
  EXPECT_TRUE(stateAliveAfterReplace);
  EXPECT_EQ(HookTable::Get(engine, kTwice)(5), 6);
  EXPECT_FALSE(freed);
  engine.Frame(1.0 / 60.0);
  EXPECT_TRUE(freed) << "the replaced hook is released at the end of the frame";
}

}  // namespace
}  // namespace mech
