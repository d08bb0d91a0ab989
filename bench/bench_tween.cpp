// Cost of tweens: one update of many running tweens, and making and ending them.
// Counters, per tween: p50_ns and p99_ns are the middle and the 99th percentile of the frames'
// (or rounds') cost divided by the tweens in them; allocs is heap allocations per tween per frame
// (or round), after one warm-up round, so it shows whether anything on the way allocates. Rounds
// are timed on the thread's CPU clock: on a shared machine the wall clock mostly measures the
// other processes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui.h"

namespace {
long long g_allocations = 0;
}

// Every heap allocation in this binary passes here, so a benchmark can count its own.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations++;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace mech {
namespace {

constexpr int kCalls = 1000;
constexpr double kFrame = 1.0 / 60.0;

double CpuNanos() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

// Times rounds one by one; Report turns them into per-tween percentiles.
class Rounds {
 public:
  explicit Rounds(benchmark::State& state) { samples_.reserve(static_cast<size_t>(state.max_iterations)); }
  template <class F>
  void Time(F&& f) {
    long long before = g_allocations;
    double t0 = CpuNanos();
    f();
    double t1 = CpuNanos();
    if (warm_) {
      allocations_ += g_allocations - before;
    } else {
      warm_ = true;  // the first round may grow lists to their working size
    }
    samples_.push_back(t1 - t0);
  }
  void Report(benchmark::State& state, int items) {
    std::sort(samples_.begin(), samples_.end());
    auto at = [&](double q) {
      if (samples_.empty()) return 0.0;
      return samples_[std::min(samples_.size() - 1, static_cast<size_t>(q * static_cast<double>(samples_.size())))] /
             items;
    };
    state.counters["p50_ns"] = at(0.50);
    state.counters["p99_ns"] = at(0.99);
    double rounds = samples_.size() > 1 ? static_cast<double>(samples_.size() - 1) : 1.0;
    state.counters["allocs"] = static_cast<double>(allocations_) / rounds / items;
  }

 private:
  std::vector<double> samples_;
  long long allocations_ = 0;
  bool warm_ = false;
};

// Endless moves of many transforms, as a busy menu and a busy level would have at most, beside
// 1,000 delayed calls still waiting.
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
  Rounds rounds(state);
  for (auto _ : state) rounds.Time([&] { tweens.Update(kFrame, kFrame); });
  rounds.Report(state, n + kCalls);
}
BENCHMARK(BM_TweenUpdate_Moves)->Arg(10000)->Arg(65536)->Unit(benchmark::kMicrosecond);

// The same moves with their targets made as a level and its screens make them rather than in
// one block: each moved object has a child, lies among objects that are never moved (half of
// which were destroyed first, so their places are handed out again), and the screens start their
// motion in another order than they were built: rows of 16 in a shuffled order.
void BM_TweenUpdate_MovesAsBuilt(benchmark::State& state) {
  Log::SetEcho(false);
  Random::InitState(7);
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  std::vector<GameObject*> scenery;
  for (int i = 0; i < n; i++) scenery.push_back(&engine.CreateObject("Prop"));
  for (size_t i = 0; i < scenery.size(); i += 2) engine.DestroyImmediate(scenery[i]);
  std::vector<Transform*> moved;
  for (int i = 0; i < n; i++) {
    GameObject& item = engine.CreateObject("Item");
    engine.CreateObject("Label", &item.transform());
    if (i % 2 == 0) engine.CreateObject("Prop");
    moved.push_back(&item.transform());
  }
  constexpr int kRow = 16;
  std::vector<int> rows;
  for (int r = 0; r * kRow < n; r++) rows.push_back(r);
  for (size_t i = rows.size() - 1; i > 0; i--)
    std::swap(rows[i], rows[static_cast<size_t>(Random::Range(0, static_cast<int>(i) + 1))]);
  for (int r : rows)
    for (int i = r * kRow; i < std::min(n, (r + 1) * kRow); i++)
      Tween::Move(*moved[static_cast<size_t>(i)], Vec3(static_cast<float>(i), 1, 0), 1.0f + (i % 7) * 0.1f)
          .SetEase(Ease::InOutSine)
          .SetLoops(-1, LoopType::Yoyo);
  for (int i = 0; i < kCalls; i++) Tween::DelayedCall(1e6f, [] {});
  auto& tweens = engine.System<TweenSystem>();
  Rounds rounds(state);
  for (auto _ : state) rounds.Time([&] { tweens.Update(kFrame, kFrame); });
  rounds.Report(state, n + kCalls);
}
BENCHMARK(BM_TweenUpdate_MovesAsBuilt)->Arg(10000)->Arg(65536)->Unit(benchmark::kMicrosecond);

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
  Rounds rounds(state);
  for (auto _ : state) rounds.Time([&] { tweens.Update(kFrame, kFrame); });
  rounds.Report(state, n + kCalls);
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
  Rounds rounds(state);
  for (auto _ : state) rounds.Time([&] { engine.Frame(kFrame); });
  rounds.Report(state, n + kCalls);
}
BENCHMARK(BM_EngineFrame_WithTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Making and finishing tweens: 1,000 delayed calls that come due every frame, scheduled anew.
void BM_DelayedCalls_DueEveryFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  auto& tweens = engine.System<TweenSystem>();
  int fired = 0;
  Rounds rounds(state);
  for (auto _ : state) {
    rounds.Time([&] {
      for (int i = 0; i < kCalls; i++) Tween::DelayedCall(0.0f, [&fired] { fired++; });
      tweens.Update(kFrame, kFrame);  // all due: fired and dropped
    });
  }
  benchmark::DoNotOptimize(fired);
  rounds.Report(state, kCalls);
}
BENCHMARK(BM_DelayedCalls_DueEveryFrame)->Unit(benchmark::kMicrosecond);

// Starting and killing, as a screen does on every show: a move with the settings and actions game
// code gives (an ease, an owner, a completion that captures a few things), killed by its handle,
// then the frame that clears them away.
void BM_TweenStartKill(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  std::vector<Transform*> targets;
  for (int i = 0; i < n; i++) targets.push_back(&engine.CreateObject("T").transform());
  GameObject& ownerObject = engine.CreateObject("Owner");
  auto& tweens = engine.System<TweenSystem>();
  std::vector<Tween> handles(static_cast<size_t>(n));
  int completes = 0;
  Rounds rounds(state);
  for (auto _ : state) {
    rounds.Time([&] {
      for (int i = 0; i < n; i++) {
        Transform* t = targets[static_cast<size_t>(i)];
        handles[static_cast<size_t>(i)] = Tween::Move(*t, Vec3(1, 2, 3), 0.5f)
                                              .SetEase(Ease::OutBack)
                                              .SetOwner(&ownerObject)
                                              .OnComplete([&completes, t, i] {
                                                completes += i;
                                                t->SetLocalScale(Vec3(1));
                                              });
      }
      for (auto& h : handles) h.Kill();
      tweens.Update(kFrame, kFrame);
    });
  }
  benchmark::DoNotOptimize(completes);
  rounds.Report(state, n);
}
BENCHMARK(BM_TweenStartKill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Stopping by target among many: 10,000 endless moves, of which 10 a frame are killed by their
// target and started again (a screen's elements restarting their motion). Per kill.
void BM_TweenKillByTarget(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  constexpr int kRunning = 10000, kPerFrame = 10;
  std::vector<Transform*> targets;
  for (int i = 0; i < kRunning; i++) {
    targets.push_back(&engine.CreateObject("T").transform());
    Tween::Move(*targets.back(), Vec3(1), 1.0f).SetLoops(-1, LoopType::Yoyo);
  }
  auto& tweens = engine.System<TweenSystem>();
  size_t next = 0;
  Rounds rounds(state);
  for (auto _ : state) {
    rounds.Time([&] {
      for (int i = 0; i < kPerFrame; i++, next = (next + 7919) % targets.size()) {
        Tween::Kill(*targets[next]);
        Tween::Move(*targets[next], Vec3(1), 1.0f).SetLoops(-1, LoopType::Yoyo);
      }
    });
    tweens.Update(kFrame, kFrame);
  }
  rounds.Report(state, kPerFrame);
}
BENCHMARK(BM_TweenKillByTarget)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mech
