// Cost of a frame of the letter-by-letter reveal against the length of its text: a frame decodes
// nothing and flickers a bounded run of letters, so it should not grow with the text.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/runtime.h"
#include "platform/ui/ui.h"
#include "ui_motion/tw_multistrings_random_text.h"

namespace {

void BM_RevealFrame(benchmark::State& state) {
  mech::Log::SetEcho(false);
  mech::Engine engine;
  std::string text;
  for (int64_t i = 0; i < state.range(0); i++) text += static_cast<char>('a' + i % 26);
  mech::GameObject& go = engine.CreateObject("Objective");
  go.SetActive(false);
  mech::Text& label = go.AddComponent<mech::Text>();
  label.text = text;
  auto& reveal = go.AddComponent<mech::TW_MultiStrings_RandomText>();
  go.SetActive(true);
  // Mid-reveal every frame: half the letters settled, the rest to come.
  for (auto _ : state) {
    reveal.charIndex = static_cast<int>(state.range(0) / 2);
    reveal.start = true;
    engine.Frame(1.0 / 60);
  }
  state.counters["shown_bytes"] = static_cast<double>(label.text.size());
  state.SetLabel(std::to_string(state.range(0)) + " letters");
}
BENCHMARK(BM_RevealFrame)
    ->Arg(64)
    ->Arg(4096)
    ->Arg(1 << 20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
