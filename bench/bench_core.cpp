// One engine frame with many thinking behaviours and running sequences, the shape of a busy level.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/runtime.h"

namespace mech {
namespace {

class Thinker : public Behaviour {
  MECH_COMPONENT(Thinker, Behaviour)
 public:
  float phase = 0.0f;
  void Update() override {
    phase += Time::deltaTime();
    transform().SetLocalPosition({phase, 0.0f, 0.0f});
  }
  Sequence Pulse() {
    for (;;) {
      co_await WaitSeconds{0.05f};
      phase = 0.0f;
    }
  }
};

void BM_Frame(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  const int behaviours = static_cast<int>(state.range(0));
  const int sequences = static_cast<int>(state.range(1));
  std::vector<Thinker*> all;
  for (int i = 0; i < behaviours; i++) all.push_back(&engine.CreateObject("T").AddComponent<Thinker>());
  for (int i = 0; i < sequences; i++)
    all[static_cast<size_t>(i) % all.size()]->StartSequence(all[static_cast<size_t>(i) % all.size()]->Pulse());
  engine.Frame(1.0 / 60);
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["behaviours"] = behaviours;
  state.counters["sequences"] = static_cast<double>(engine.sequences().count());
}
BENCHMARK(BM_Frame)
    ->Args({10000, 1000})
    ->Args({1000, 100})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A behaviour that only reacts (OnEnable, messages, contacts): most of a level's components.
class Listener : public Behaviour {
  MECH_COMPONENT(Listener, Behaviour)
 public:
  int enables = 0;
  void OnEnable() override { enables++; }
};

// A level's mix: one behaviour in `ratio` thinks in Update, the others only listen; no sequences.
void BM_FrameMostlyListeners(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  const int behaviours = static_cast<int>(state.range(0));
  const int ratio = static_cast<int>(state.range(1));
  for (int i = 0; i < behaviours; i++) {
    GameObject& go = engine.CreateObject("T");
    if (i % ratio == 0)
      go.AddComponent<Thinker>();
    else
      go.AddComponent<Listener>();
  }
  engine.Frame(1.0 / 60);
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["behaviours"] = behaviours;
}
BENCHMARK(BM_FrameMostlyListeners)
    ->Args({10000, 4})
    ->Args({2000, 4})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CreateDestroy(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  for (auto _ : state) {
    for (int i = 0; i < 100; i++) engine.Destroy(&engine.CreateObject("T").AddComponent<Thinker>().gameObject());
    engine.Frame(1.0 / 60);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateDestroy)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// An engine's end with many objects at the root, each with a child (the 64k tween benchmark's
// objects, a level's props): every root leaves the scene in turn.
void BM_EngineTeardown(benchmark::State& state) {
  Log::SetEcho(false);
  const int roots = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    for (int i = 0; i < roots; i++) engine->CreateObject("C", &engine->CreateObject("T").transform());
    state.ResumeTiming();
    engine.reset();
  }
  state.SetItemsProcessed(state.iterations() * roots);
}
BENCHMARK(BM_EngineTeardown)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace mech
