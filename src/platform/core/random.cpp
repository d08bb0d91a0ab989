/*
 * Draws every value from one shared generator, so each draw moves the sequence on for all later
 * callers. A fixed seed applies until InitState restarts it; the same seed and the same calls give
 * the same values.
 */
#include "platform/core/random.h"

#include <cmath>

namespace mech {
namespace {

// xoshiro256** with splitmix64 seeding: fast, and the same sequence on every platform (standard
// library distributions are not, so none are used).
struct Xoshiro {
  uint64_t s[4];
  static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  void Seed(uint64_t seed) {
    // The state must not be all zeros, or Next would return 0 for ever; SplitMix turns even seed 0
    // into four different words.
    for (auto& v : s) v = SplitMix(seed);
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};

Xoshiro& Gen() {
  static Xoshiro g = [] {
    Xoshiro x;
    x.Seed(12345);
    return x;
  }();
  return g;
}

}  // namespace

void Random::InitState(uint64_t seed) { Gen().Seed(seed); }
uint64_t Random::NextBits() { return Gen().Next(); }

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Taken in 64 bits because hi - lo can exceed an int: INT_MIN to INT_MAX spans 2^32 - 1.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(Gen().Next() % span));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(Gen().Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

Vec3 Random::insideUnitSphere() {
  for (;;) {
    // Braces fix the order of the draws as x, y, z, which a repeatable sequence needs. Points
    // outside the sphere are drawn again.
    Vec3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 v{Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 v = insideUnitSphere();
    float l = glm::length(v);
    // Dividing by a length near zero would give a poor direction, so such points are drawn again.
    if (l > 1e-3f) return v / l;
  }
}

}  // namespace mech
