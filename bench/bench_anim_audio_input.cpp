// Per-frame cost of the presentation-side systems at the scale of a busy level: every soldier
// animating (some mid cross-fade), a crowd of sounds playing, and the input reads a frame makes.
#include <benchmark/benchmark.h>

#include "platform/anim/animator.h"
#include "platform/anim/clip_library.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/input/touch_controls.h"

namespace mech {
namespace {

GameObject& Soldier(Engine& engine) {
  GameObject& root = engine.CreateObject("Soldier");
  GameObject& torso = engine.CreateObject("Torso", &root.transform());
  engine.CreateObject("Head", &torso.transform());
  for (const char* limb : {"LeftArm", "RightArm"}) engine.CreateObject(limb, &torso.transform());
  for (const char* limb : {"LeftLeg", "RightLeg"}) engine.CreateObject(limb, &root.transform());
  return root;
}

void BM_Animators(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  auto controller = clip_library::HumanoidController();
  std::vector<Animator*> animators;
  for (int i = 0; i < state.range(0); i++) animators.push_back(&Soldier(engine).AddComponent<Animator>(controller));
  engine.Frame(1.0 / 60);
  int frame = 0;
  for (auto _ : state) {
    // A tenth of the crowd changes gait each frame, so cross-fades are always running.
    for (size_t i = static_cast<size_t>(frame % 10); i < animators.size(); i += 10)
      animators[i]->SetBool("Walk", !animators[i]->GetBool("Walk"));
    engine.Frame(1.0 / 60);
    frame++;
  }
  state.counters["animators"] = static_cast<double>(animators.size());
}
BENCHMARK(BM_Animators)->Arg(50)->Arg(300)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AudioSources(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  auto loop = ClipLibrary::Get("engine_loop");
  auto shot = ClipLibrary::Get("shot");
  std::vector<AudioSource*> sources;
  for (int i = 0; i < state.range(0); i++) {
    auto& s = engine.CreateObject("Car").AddComponent<AudioSource>(loop);
    s.loop = true;
    s.spatialBlend = 1.0f;
    sources.push_back(&s);
  }
  int frame = 0;
  for (auto _ : state) {
    sources[static_cast<size_t>(frame) % sources.size()]->PlayOneShot(shot);
    engine.Frame(1.0 / 60);
    frame++;
  }
}
BENCHMARK(BM_AudioSources)->Arg(100)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_InputReads(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  Input::FeedKey("W", true);
  TouchControls::SetActive(true);
  engine.Frame(1.0 / 60);
  static const char* keys[] = {"O", "Z", "Q", "M", "Space", "Escape", "C", "LeftShift"};
  for (auto _ : state) {
    int n = 0;
    for (const char* k : keys) n += TouchControls::GetKeyDown(k);
    float a = TouchControls::GetAxis("Horizontal") + TouchControls::GetAxis("Vertical");
    n += TouchControls::GetButton("Fire1") + TouchControls::GetButtonDown("Fire2");
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_InputReads)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace mech
