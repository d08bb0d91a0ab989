#pragma once
// The city's own random numbers. The layout must not depend on (or disturb) the game's shared
// random source, and must come out the same on every platform, so it uses a SplitMix64 stream
// and maps bits to numbers itself instead of going through the standard distributions.
#include <cstdint>

namespace mech::content::city {

class CityRandom {
 public:
  explicit CityRandom(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // [0, 1)
  float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
  // [lo, hi); lo when hi <= lo.
  int Range(int lo, int hi) { return hi <= lo ? lo : lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo)); }
  bool Chance(float p) { return Value() < p; }

 private:
  uint64_t state_;
};

}  // namespace mech::content::city
