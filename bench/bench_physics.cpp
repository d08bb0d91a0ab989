// One physics step of a busy city block: 500 static colliders (buildings, posts, spawn points),
// 100 dynamic bodies kept moving, and the 200 overlap-sphere queries the game's searches make in
// a step. Parts are also timed on their own.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/runtime.h"
#include "platform/physics/physics.h"

namespace mech {
namespace {

constexpr int kStatics = 500;
constexpr int kBodies = 100;
constexpr int kQueries = 200;

struct Block {
  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  std::vector<Rigidbody*> bodies;
  std::vector<Vec3> probes;

  Block() {
    Log::SetEcho(false);
    GameObject& ground = engine.CreateObject("Ground");
    ground.transform().SetPosition(Vec3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider>(Vec3(200, 1, 200));
    Random::InitState(7);
    for (int i = 0; i < kStatics - 1; i++) {
      GameObject& go = engine.CreateObject("Static");
      go.transform().SetPosition(Vec3(Random::Range(-90.0f, 90.0f), 1.0f, Random::Range(-90.0f, 90.0f)));
      go.SetLayer(i % 4);
      if (i % 3 == 0)
        go.AddComponent<SphereCollider>(1.0f, Vec3(0.0f), i % 9 == 0);
      else
        go.AddComponent<BoxCollider>(Vec3(Random::Range(1.0f, 4.0f), 2.0f, Random::Range(1.0f, 4.0f)));
    }
    for (int i = 0; i < kBodies; i++) {
      GameObject& go = engine.CreateObject("Body");
      go.transform().SetPosition(
          Vec3(Random::Range(-20.0f, 20.0f), Random::Range(3.0f, 10.0f), Random::Range(-20.0f, 20.0f)));
      if (i % 2)
        go.AddComponent<BoxCollider>(Vec3(0.8f));
      else
        go.AddComponent<CapsuleCollider>(0.3f, 1.8f);
      bodies.push_back(&go.AddComponent<Rigidbody>());
    }
    for (int i = 0; i < kQueries; i++)
      probes.push_back(Vec3(Random::Range(-25.0f, 25.0f), 1.0f, Random::Range(-25.0f, 25.0f)));
    for (int i = 0; i < 30; i++) world.Simulate(0.02f);  // let the first contacts form
  }

  // Bodies that have settled get thrown up again, so that every timed step simulates motion.
  void KeepMoving() {
    for (Rigidbody* rb : bodies)
      if (glm::length(rb->velocity()) < 0.5f) rb->SetVelocity(Vec3(0.0f, 6.0f, 1.0f));
  }

  size_t Queries() {
    size_t found = 0;
    for (const Vec3& p : probes) found += world.OverlapSphere(p, 4.0f, LayerMask::GetMask({0, 1, 2})).size();
    return found;
  }
};

void BM_PhysicsFixedStepWithQueries(benchmark::State& state) {
  Block block;
  for (auto _ : state) {
    block.KeepMoving();
    block.world.Simulate(0.02f);
    benchmark::DoNotOptimize(block.Queries());
  }
  state.counters["objects"] = static_cast<double>(block.world.stats().collisionObjects);
}
BENCHMARK(BM_PhysicsFixedStepWithQueries)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_PhysicsFixedStepOnly(benchmark::State& state) {
  Block block;
  for (auto _ : state) {
    block.KeepMoving();
    block.world.Simulate(0.02f);
  }
}
BENCHMARK(BM_PhysicsFixedStepOnly)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_PhysicsOverlapSpheres200(benchmark::State& state) {
  Block block;
  size_t found = 0;
  for (auto _ : state) {
    found = block.Queries();
    benchmark::DoNotOptimize(found);
  }
  state.counters["hitsPerBatch"] = static_cast<double>(found);
}
BENCHMARK(BM_PhysicsOverlapSpheres200)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// What a spawned and despawned soldier costs the world: a body with a collider in and out.
void BM_PhysicsBodyInAndOut(benchmark::State& state) {
  Block block;
  int n = 0;
  for (auto _ : state) {
    GameObject& go = block.engine.CreateObject("Spawned");
    go.transform().SetPosition(Vec3(0, 1, 0));
    go.AddComponent<CapsuleCollider>(0.3f, 1.8f);
    go.AddComponent<Rigidbody>();
    block.engine.DestroyImmediate(&go);
    if (++n % 256 == 0) {
      // Destroyed objects are freed at the end of a frame; run an empty one, untimed.
      state.PauseTiming();
      block.engine.Frame(0.0);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_PhysicsBodyInAndOut)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace mech
