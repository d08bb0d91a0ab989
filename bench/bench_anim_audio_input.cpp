// Per-frame cost of the presentation-side systems at the scale of a busy level: every soldier
// animating (some mid cross-fade), a crowd of sounds playing, and the input reads a frame makes.
#include <benchmark/benchmark.h>

#include "platform/anim/animator.h"
#include "platform/anim/clip_library.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/input/key_bindings.h"
#include "platform/input/touch_controls.h"

namespace mech {
namespace {

// Each benchmark builds its own engine, fills it before the timing loop and then times either
// whole engine frames or, in BM_InputReads, only the read calls. The animation and audio runs vary
// their load by a frame counter, so the same work recurs in a fixed cycle. The binding table is
// reached through KeyBindings::Current() and not through the engine, so the input benchmarks set
// it themselves before they create one.
GameObject& Soldier(Engine& engine) {
  GameObject& root = engine.CreateObject("Soldier");
  GameObject& torso = engine.CreateObject("Torso", &root.transform());
  // Head and arms hang from the torso, legs from the root, so turning the torso carries the upper
  // body and leaves the legs alone. One soldier is seven objects.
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
  // One controller is built up front and passed to every animator, so building it is not timed.
  for (int i = 0; i < state.range(0); i++) animators.push_back(&Soldier(engine).AddComponent<Animator>(controller));
  // The first frame after creation runs untimed, which keeps its start-up work out of the results.
  engine.Frame(1.0 / 60);
  // Selects which tenth flips: with 50 animators, frame 3 flips 3, 13, 23, 33 and 43. Each
  // animator therefore flips again ten frames later, a sixth of a simulated second.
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
    // One shot a frame, on each source in turn: with 100 sources, frames 0 and 100 both use source
    // 0. The modulo needs at least one source, so the benchmark's argument must be above zero.
    sources[static_cast<size_t>(frame) % sources.size()]->PlayOneShot(shot);
    engine.Frame(1.0 / 60);
    frame++;
  }
}
BENCHMARK(BM_AudioSources)->Arg(100)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The game's shape of binding table: twenty actions over keys, buttons and axis directions.
void UseBindings(bool on) {
  // Left empty when `on` is false, so the call below replaces earlier bindings with none.
  std::vector<InputAction> actions;
  if (on) {
    actions = {{"F", "", "axis:Vertical+", {"W", "UpArrow", ""}, ""},
               {"B", "", "axis:Vertical-", {"S", "DownArrow", ""}, ""},
               {"L", "", "axis:Horizontal-", {"A", "LeftArrow", ""}, ""},
               {"R", "", "axis:Horizontal+", {"D", "RightArrow", ""}, ""},
               {"Run", "", "LeftShift", {"LeftShift", "", "PadLeftStick"}, ""},
               {"Jump", "", "Space", {"Space", "", "PadA"}, ""},
               {"Missile", "", "button:Fire1", {"Mouse0", "LeftControl", "PadRightTrigger"}, ""},
               {"Gun", "", "button:Fire2", {"Mouse1", "LeftAlt", "PadLeftTrigger"}, ""},
               {"Roll", "", "Q", {"Q", "", "PadLeftShoulder"}, ""},
               {"Grab", "", "O", {"O", "E", "PadY"}, ""},
               {"Chain", "", "Z", {"Z", "", "PadRightShoulder"}, ""},
               {"AirRaid", "", "M", {"M", "", "PadX"}, ""},
               {"Robot", "", "1", {"1", "", "PadUp"}, ""},
               {"Car", "", "2", {"2", "", "PadRight"}, ""},
               {"Jet", "", "3", {"3", "", "PadDown"}, ""},
               {"Animal", "", "4", {"4", "", "PadLeft"}, ""},
               {"JetView", "", "C", {"C", "", "PadRightStick"}, ""},
               {"Pause", "", "Escape", {"Escape", "", "PadStart"}, ""},
               {"Help", "", "F1", {"F1", "H", "PadBack"}, ""},
               {"Console", "", "BackQuote", {"BackQuote", "", ""}, ""}};
  }
  KeyBindings::Current().SetActions(std::move(actions));
}

// Arg: 0 every name reads its own key, 1 through the game's binding table.
void BM_InputReads(benchmark::State& state) {
  Log::SetEcho(false);
  UseBindings(state.range(0) != 0);
  Engine engine;
  Input::FeedKey("W", true);
  TouchControls::SetActive(true);
  // Runs after the key is fed, so the press has become state before the reads. No frame runs
  // inside the loop, so every iteration reads the same input state.
  engine.Frame(1.0 / 60);
  // Each of these names is also the third field of an action in UseBindings, as "O" is for Grab,
  // so with argument 1 every read concerns a bound name.
  static const char* keys[] = {"O", "Z", "Q", "M", "Space", "Escape", "C", "LeftShift"};
  for (auto _ : state) {
    int n = 0;
    for (const char* k : keys) n += TouchControls::GetKeyDown(k);
    float a = TouchControls::GetAxis("Horizontal") + TouchControls::GetAxis("Vertical");
    n += TouchControls::GetButton("Fire1") + TouchControls::GetButtonDown("Fire2");
    // The sums are used nowhere else; without these two calls the compiler could drop the reads
    // being measured.
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_InputReads)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One frame's input phase (events into states, the bound names derived), with two keys held.
void BM_InputFrame(benchmark::State& state) {
  Log::SetEcho(false);
  UseBindings(state.range(0) != 0);
  Engine engine;
  // Neither key is ever released, so both stay held through all the timed frames.
  Input::FeedKey("W", true);
  Input::FeedKey("LeftShift", true);
  for (auto _ : state) engine.Frame(1.0 / 60);
  // Empties the table again, so that benchmarks run later in the same process don't inherit the
  // bindings.
  UseBindings(false);
}
BENCHMARK(BM_InputFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace mech
