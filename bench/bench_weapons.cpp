// The weapon, minimap and spline kits under the load of a busy level: launchers scanning a city's
// worth of objects for lock-on candidates, a volley of swept projectiles among static colliders,
// and a minimap placing a few hundred markers.
#include <benchmark/benchmark.h>

#include "platform/core/runtime.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/kits/minimap/minimap_marker.h"
#include "platform/kits/spline/spline_follower.h"
#include "platform/kits/spline/spline_path.h"
#include "platform/kits/weapons/weapons.h"
#include "platform/physics/physics.h"

namespace mech {
namespace {

// Frame cost of `launchers` lock-on launchers in a scene of `objects` objects, 1 in 50 an enemy.
// With the third argument 0 every enemy stands behind the launchers: nothing locks, so every
// frame is a full scan (the worst case); with 1 they lock once and then only watch their target.
void BM_LockOnScan(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  const int objects = static_cast<int>(state.range(0));
  const int launchers = static_cast<int>(state.range(1));
  Random::InitState(7);
  for (int i = 0; i < objects; i++) {
    GameObject& go = engine.CreateObject("Prop");
    const float zMin = -300.0f;
    float zMax = state.range(2) ? 300.0f : -10.0f;
    go.transform().SetPosition({Random::Range(-300.0f, 300.0f), 0.0f, Random::Range(zMin, zMax)});
    if (i % 50 == 0) go.SetTag("Enemy");
  }
  GameObject& jet = engine.CreateObject("Jet");
  std::vector<WeaponLauncher*> all;
  for (int i = 0; i < launchers; i++)
    all.push_back(&engine.CreateObject("Launcher", &jet.transform()).AddComponent<WeaponLauncher>());
  engine.Frame(1.0 / 60);
  for (auto _ : state) engine.Frame(1.0 / 60);
  int locked = 0;
  for (auto* l : all) locked += l->target ? 1 : 0;
  state.counters["locked"] = locked;  // the scan found something: it really ran
  state.counters["objects"] = objects;
  state.counters["launchers"] = launchers;
}
BENCHMARK(BM_LockOnScan)
    ->Args({5000, 4, 1})
    ->Args({5000, 4, 0})
    ->Args({20000, 4, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Frame cost of `shots` projectiles in flight, each sweeping its step, among 400 static boxes.
void BM_ProjectileVolley(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  engine.System<PhysicsWorld>();
  const int shots = static_cast<int>(state.range(0));
  for (int x = 0; x < 20; x++)
    for (int z = 0; z < 20; z++) {
      GameObject& b = engine.CreateObject("Block");
      b.transform().SetPosition({x * 30.0f - 300.0f, 5.0f, z * 30.0f - 300.0f});
      b.AddComponent<BoxCollider>(Vec3(10.0f));
    }
  Prefab round{"Round", [](GameObject& g) {
                 g.AddComponent<BulletProjectile>().speed = 80.0f;
                 g.AddComponent<ProjectileDamage>().lifetime = 1.5f;
               }};
  ObjectPool& pool = engine.System<ObjectPools>().For(round);
  int fired = 0;
  auto fire = [&] {
    float a = static_cast<float>(fired++) * 2.39996f;
    GameObject& g = pool.Get({0.0f, 20.0f, 0.0f}, Identity());
    g.GetComponent<Projectile>()->Launch(nullptr, nullptr, {std::cos(a), -0.05f, std::sin(a)});
  };
  for (int i = 0; i < shots; i++) fire();
  for (auto _ : state) {
    engine.Frame(1.0 / 60);
    state.PauseTiming();
    while (static_cast<int>(pool.liveCount() - pool.idleCount()) < shots) fire();
    state.ResumeTiming();
  }
  state.counters["shots"] = shots;
  state.counters["copies"] = static_cast<double>(pool.createdCount());
}
BENCHMARK(BM_ProjectileVolley)->Arg(200)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Frame cost of a minimap with `markers` markers moving along spline paths.
void BM_MinimapAndFollowers(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  const int markers = static_cast<int>(state.range(0));
  GameObject& player = engine.CreateObject("Player");
  auto& map = engine.CreateObject("Minimap").AddComponent<Minimap>();
  map.target = &player.transform();
  auto& path = engine.CreateObject("Road").AddComponent<SplinePath>();
  path.points = {{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}};
  path.closed = true;
  for (int i = 0; i < markers; i++) {
    GameObject& car = engine.CreateObject("Car");
    car.AddComponent<MinimapMarker>().clampToEdge = (i % 2) == 0;
    auto& f = car.AddComponent<SplineFollower>();
    f.path = &path;
    f.startDistance = static_cast<float>(i) * 3.0f;
  }
  engine.Frame(1.0 / 60);
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["markers"] = markers;
}
BENCHMARK(BM_MinimapAndFollowers)->Arg(300)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace mech
