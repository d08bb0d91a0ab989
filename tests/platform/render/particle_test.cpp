// Particle systems stepped by the engine's frame: bursts, rate, lifetimes, playback, collisions.
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/render/render_world.h"

namespace mech {
namespace {

// One step of the simulation in seconds; the tests advance engines by whole frames of this length.
constexpr double kFrame = 1.0 / 60.0;

class ParticleTest : public ::testing::Test {
 protected:
  // Continuous emission is switched off, so a test sees only the bursts or the rate it sets
  // itself, and the fixed seed makes its random draws repeatable.
  ParticleSystem& Make(const std::string& name = "Fx") {
    GameObject& go = engine.CreateObject(name);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.rateOverTime = 0;
    ps.randomSeed = 42;
    return ps;
  }
  // Rounds to the nearest whole number of frames, so a quotient that lands just under an integer
  // does not lose a frame: 0.9 s is 54 frames.
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; i++) engine.Frame(kFrame);
  }
  Engine engine;
};

TEST_F(ParticleTest, BurstsFireOncePerCycleWithTheirRepeats) {
  struct Case {
    ParticleBurst burst;
    bool looping;
    double run;
    int expected;
  };
  // A burst is its time, its count, its number of repeats and the interval between them. Four
  // particles three times, 0.1 s apart, fire at 0, 0.1 and 0.2, giving 12 by 0.35 s.
  const Case cases[] = {
      {{0.0f, 25, 1, 0.0f}, false, 0.02, 25},                                         // at 0: on the first step
      {{0.5f, 10, 1, 0.0f}, false, 0.45, 0},                                          // not yet
      {{0.5f, 10, 1, 0.0f}, false, 0.60, 10}, {{0.0f, 4, 3, 0.1f}, false, 0.35, 12},  // three repeats a tenth apart
      {{0.0f, 5, 1, 0.0f}, true, 2.5, 15},  // looping, 1 s cycles: at 0, 1 and 2
      {{0.0f, 5, 1, 0.0f}, false, 2.5, 5},  // once only
  };
  for (const Case& c : cases) {
    // A new engine for each case, so no particles or elapsed time carry over from the one before.
    Engine fresh;
    GameObject& go = fresh.CreateObject("Fx");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.rateOverTime = 0;
    ps.duration = 1.0f;
    ps.looping = c.looping;
    // Longer than the longest run of 2.5 s, so nothing expires and the live count equals the
    // number emitted.
    ps.startLifetime = 10.0f;
    ps.bursts = {c.burst};
    for (int i = 0, n = static_cast<int>(c.run / kFrame + 0.5); i < n; i++) fresh.Frame(kFrame);
    EXPECT_EQ(ps.particleCount(), c.expected) << "burst at " << c.burst.time << " looping " << c.looping;
  }
}

TEST_F(ParticleTest, ParticlesExpireAtTheEndOfTheirLifetime) {
  ParticleSystem& ps = Make();
  ps.looping = false;
  ps.duration = 0.1f;
  ps.startLifetime = 1.0f;
  ps.bursts = {{0.0f, 30, 1, 0.0f}};
  // Emission ended at 0.1 s, but particles born on the first step are still within their one
  // second. The further 0.2 s takes them past it, which separates isPlaying from IsAlive.
  Run(0.9);
  EXPECT_EQ(ps.particleCount(), 30);
  EXPECT_FALSE(ps.isPlaying()) << "a one-shot system stops emitting after its duration";
  EXPECT_TRUE(ps.IsAlive());
  Run(0.2);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleTest, RateOverTimeIsCappedByMaxParticles) {
  ParticleSystem& ps = Make();
  ps.rateOverTime = 100;
  // Nobody expires during the test, so the count only grows: about 100 after one second, and it
  // would near 200 after two without the cap of 120.
  ps.startLifetime = 100;
  Run(1.0);
  EXPECT_NEAR(ps.particleCount(), 100, 2);
  ps.maxParticles = 120;
  Run(1.0);
  EXPECT_EQ(ps.particleCount(), 120);
}

TEST_F(ParticleTest, StopLetsParticlesRunOutClearRemovesThemPlayStartsOver) {
  ParticleSystem& ps = Make();
  // Parented under the first system's transform, which is what makes it a part of the effect that
  // Stop, Clear and Play on the parent also reach.
  GameObject& child = engine.CreateObject("Child", &ps.transform());
  auto& inner = child.AddComponent<ParticleSystem>();
  inner.rateOverTime = 50;
  ps.rateOverTime = 50;
  ps.startLifetime = inner.startLifetime = 0.5f;
  Run(0.3);
  ASSERT_GT(ps.particleCount(), 0);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(inner.isPlaying()) << "Stop reaches the effect's parts";
  int before = ps.particleCount();
  // The oldest particles are about 0.4 s old by now, short of their 0.5 s lifetime, so some must
  // still be there.
  Run(0.1);
  EXPECT_LE(ps.particleCount(), before) << "no new particles after Stop";
  EXPECT_GT(ps.particleCount(), 0) << "the live ones keep flying";
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_EQ(inner.particleCount(), 0);
  ps.Play();
  EXPECT_TRUE(inner.isPlaying());
  Run(0.2);
  EXPECT_GT(ps.particleCount(), 0);
}

TEST_F(ParticleTest, GravityAndWorldSpaceLeaveParticlesBehindAMovingEmitter) {
  ParticleSystem& ps = Make();
  ps.startSpeed = 0;
  ps.gravityModifier = 1;
  ps.startLifetime = 5;
  ps.bursts = {{0.0f, 1, 1, 0.0f}};
  ps.shapeRadius = 0;
  Run(0.5);
  ASSERT_EQ(ps.particleCount(), 1);
  Vec3 p = ps.ParticleWorldPosition(ps.particles()[0]);
  // The fall is half of g times the time squared, 0.5 x 9.81 x 0.25, about 1.23 units. The
  // tolerance leaves room for the error of stepping frame by frame.
  EXPECT_NEAR(p.y, -0.5f * 9.81f * 0.25f, 0.1f);
  ps.transform().SetPosition(Vec3(10, 0, 0));
  EXPECT_NEAR(ps.ParticleWorldPosition(ps.particles()[0]).x, 0.0f, 1e-4f);
  // No frame runs in between: the same stored position is now read relative to the emitter, so it
  // moves with it to x 10.
  ps.simulationSpace = ParticleSpace::Local;
  EXPECT_NEAR(ps.ParticleWorldPosition(ps.particles()[0]).x, 10.0f, 1e-4f);
}

// Counts collision messages and remembers the other party's name. One sits on the wall and one on
// the emitter, so the test can tell that each side hears about the other.
class ParticleListener final : public Behaviour {
  MECH_COMPONENT(ParticleListener, Behaviour)

 public:
  void OnParticleCollision(GameObject& other) override {
    hits++;
    last = other.name();
  }
  int hits = 0;
  std::string last;
};

TEST_F(ParticleTest, CollidingParticlesTellBothSidesAndDieOnTheLayersAsked) {
  GameObject& wall = engine.CreateObject("Wall");
  wall.SetLayer(3);
  wall.transform().SetPosition(Vec3(0, 0, 5));
  wall.AddComponent<BoxCollider>(Vec3(10, 10, 1));
  auto& wallEars = wall.AddComponent<ParticleListener>();

  ParticleSystem& ps = Make("Hose");
  auto& hoseEars = ps.gameObject().AddComponent<ParticleListener>();
  ps.startSpeed = 20;
  // No angle and no radius make a straight beam along +Z. At speed 20 it meets the wall's near
  // face at z 4.5 after about 0.23 s, well inside the run.
  ps.shapeAngle = 0;
  ps.shapeRadius = 0;
  ps.startLifetime = 2;
  ps.bursts = {{0.0f, 3, 1, 0.0f}};
  ps.collision.enabled = true;
  ps.collision.collidesWith = 1 << 3;
  Run(0.6);
  EXPECT_EQ(ps.particleCount(), 0) << "a hit takes the whole lifetime by default";
  EXPECT_EQ(wallEars.hits, 3);
  EXPECT_EQ(wallEars.last, "Hose");
  EXPECT_EQ(hoseEars.hits, 3);
  EXPECT_EQ(hoseEars.last, "Wall");

  // A mask without the wall's layer lets particles through.
  ps.collision.collidesWith = 1 << 4;
  // Starts the system over so that its burst at time 0 fires again; the first three particles died
  // on the wall, so the three counted below are new.
  ps.Stop();
  ps.Play();
  Run(0.6);
  EXPECT_EQ(ps.particleCount(), 3);
  EXPECT_EQ(wallEars.hits, 3);
}

// Systems with no seed of their own take one from their engine, in the order they first draw:
// two engines playing the same effects one after the other (two runs of one seed in one process)
// make the same particles, while the effects of one engine differ from each other.
TEST(ParticleSeedTest, EnginesPlayingTheSameEffectsMakeTheSameParticles) {
  // Plays three effects for half a second in an engine of its own and copies out the positions,
  // since the particles are gone once that engine is destroyed.
  auto play = [] {
    Engine engine;
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 3; i++) {
      auto& ps = engine.CreateObject("Fx" + std::to_string(i)).AddComponent<ParticleSystem>();
      ps.rateOverTime = 40.0f;
      ps.startSpeedRandom = 3.0f;
      ps.startLifetime = 5.0f;
      ps.shape = ParticleShape::Sphere;
      systems.push_back(&ps);
    }
    for (int i = 0; i < 30; i++) engine.Frame(kFrame);
    std::vector<std::vector<Vec3>> out;
    for (ParticleSystem* ps : systems) {
      out.emplace_back();
      for (const Particle& p : ps->particles()) out.back().push_back(p.position);
    }
    return out;
  };
  const auto first = play(), second = play();
  ASSERT_EQ(first.size(), 3u);
  // At 40 a second about 20 particles are expected; without this check two empty lists would pass
  // as equal.
  ASSERT_GT(first[0].size(), 10u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first[0], first[1]);
}

}  // namespace
}  // namespace mech
