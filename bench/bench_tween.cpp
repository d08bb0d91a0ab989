// Cost of one tween update: 10,000 running tweens and 1,000 pending delayed calls, per frame.
// Counter: s_per_tween is the frame's cost divided by the number of tweens and calls in it (shown
// with an SI prefix: "46n" is 46 ns).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/runtime.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui.h"

namespace mech {
namespace {

constexpr int kCalls = 1000;
constexpr double kFrame = 1.0 / 60.0;

void Report(benchmark::State& state, int items) {
  state.counters["s_per_tween"] =
      benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Endless moves of 10,000 transforms, as a busy menu and a busy level would have at most.
void BM_TweenUpdate_Moves(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; i++) {
    Transform& t = engine.CreateObject("T").transform();
    Tween::Move(t, Vec3(static_cast<float>(i), 1, 0), 1.0f + (i % 7) * 0.1f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (int i = 0; i < kCalls; i++) Tween::DelayedCall(1e6f, [] {});
  auto& tweens = engine.System<TweenSystem>();
  for (auto _ : state) tweens.Update(kFrame, kFrame);
  Report(state, n + kCalls);
}
BENCHMARK(BM_TweenUpdate_Moves)->Arg(10000)->Arg(65536)->Unit(benchmark::kMicrosecond);

// A mix of the kinds the game uses: moves, rotations, scales, UI slides and fades, shakes.
void BM_TweenUpdate_Mixed(benchmark::State& state) {
  Log::SetEcho(false);
  Random::InitState(1);
  Engine engine;
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; i++) {
    GameObject& go = engine.CreateObject("E", &canvas.transform());
    auto& rt = go.AddComponent<RectTransform>();
    auto& image = go.AddComponent<Image>();
    Transform& t = go.transform();
    switch (i % 6) {
      case 0:
        Tween::Move(t, Vec3(1), 1.0f).SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        Tween::LocalRotate(t, Vec3(0, 0, 360), 1.0f, RotateMode::FastBeyond360).SetLoops(-1);
        break;
      case 2:
        Tween::Scale(t, 1.1f, 1.0f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
        break;
      case 3:
        Tween::AnchorPosY(rt, -50.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
        break;
      case 4:
        Tween::Fade(image, 0.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
        break;
      case 5:
        Tween::ShakeAnchorPos(rt, 1.0f, 10.0f).SetLoops(-1);
        break;
    }
  }
  for (int i = 0; i < kCalls; i++) Tween::DelayedCall(1e6f, [] {});
  auto& tweens = engine.System<TweenSystem>();
  for (auto _ : state) tweens.Update(kFrame, kFrame);
  Report(state, n + kCalls);
}
BENCHMARK(BM_TweenUpdate_Mixed)->Arg(10000)->Arg(65536)->Unit(benchmark::kMicrosecond);

// The same moves inside whole engine frames, to see what the frame around them adds.
void BM_EngineFrame_WithTweens(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; i++)
    Tween::Move(engine.CreateObject("T").transform(), Vec3(1), 1.0f).SetLoops(-1, LoopType::Yoyo);
  for (int i = 0; i < kCalls; i++) Tween::DelayedCall(1e6f, [] {});
  for (auto _ : state) engine.Frame(kFrame);
  Report(state, n + kCalls);
}
BENCHMARK(BM_EngineFrame_WithTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Making and finishing tweens: 1,000 delayed calls that come due every frame, scheduled anew.
void BM_DelayedCalls_DueEveryFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  auto& tweens = engine.System<TweenSystem>();
  int fired = 0;
  for (auto _ : state) {
    for (int i = 0; i < kCalls; i++) Tween::DelayedCall(0.0f, [&fired] { fired++; });
    tweens.Update(kFrame, kFrame);  // all due: fired and dropped
  }
  benchmark::DoNotOptimize(fired);
  Report(state, kCalls);
}
BENCHMARK(BM_DelayedCalls_DueEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mech
