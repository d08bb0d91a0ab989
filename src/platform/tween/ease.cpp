#include "platform/tween/ease.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace mech {

namespace {
template <class E>
float Run(const E&, float t) {
  return E::template run<float>(t, 0.0f, 1.0f);
}
}  // namespace

// The sine curves run on every frame of most menu motion, and libm's cosf, exact to the last bit
// for any angle, costs more than the rest of a tween's update. Here the angle is only ever a
// quarter turn at most, where a short series is as exact as a float can hold (its first dropped
// term is below 1e-8).
float CosQuarterTurn(float x) {
  // 1 - a^2/2! + a^4/4! - ... + a^12/12!, summed in pairs (Estrin) so that the
  // multiplications do not wait on each other.
  float a = x * 1.57079632679f;
  float y = a * a, y2 = y * y, y4 = y2 * y2;
  float p01 = 1.0f - y * (1.0f / 2.0f);
  float p23 = 1.0f / 24.0f - y * (1.0f / 720.0f);
  float p45 = 1.0f / 40320.0f - y * (1.0f / 3628800.0f);
  float p6 = 1.0f / 479001600.0f;
  return (p01 + y2 * p23) + y4 * (p45 + y2 * p6);
}

namespace {
// One curve, for t strictly between 0 and 1. The switch on a constant folds away.
template <Ease kEase>
inline float Curve(float t) {
  using E = tweeny::easing;
  switch (kEase) {
    case Ease::Linear:
      return Run(E::linear, t);
    case Ease::InSine:
      return 1.0f - CosQuarterTurn(t);
    case Ease::OutSine:
      return CosQuarterTurn(1.0f - t);  // sin(a) = cos(quarter turn - a)
    case Ease::InOutSine: {
      // (1 - cos(pi t)) / 2, with cos(pi t) = -cos(pi (1 - t)) past the middle; without a branch,
      // since tweens in step with nothing take either side at random.
      float side = std::copysign(0.5f, t - 0.5f);
      return 0.5f + side * CosQuarterTurn(std::min(2.0f * t, 2.0f - 2.0f * t));
    }
    case Ease::InQuad:
      return Run(E::quadraticIn, t);
    case Ease::OutQuad:
      return Run(E::quadraticOut, t);
    case Ease::InOutQuad:
      return Run(E::quadraticInOut, t);
    case Ease::InCubic:
      return Run(E::cubicIn, t);
    case Ease::OutCubic:
      return Run(E::cubicOut, t);
    case Ease::InOutCubic:
      return Run(E::cubicInOut, t);
    case Ease::InQuart:
      return Run(E::quarticIn, t);
    case Ease::OutQuart:
      return Run(E::quarticOut, t);
    case Ease::InOutQuart:
      return Run(E::quarticInOut, t);
    case Ease::InQuint:
      return Run(E::quinticIn, t);
    case Ease::OutQuint:
      return Run(E::quinticOut, t);
    case Ease::InOutQuint:
      return Run(E::quinticInOut, t);
    case Ease::InExpo:
      return Run(E::exponentialIn, t);
    case Ease::OutExpo:
      return Run(E::exponentialOut, t);
    case Ease::InOutExpo:
      return Run(E::exponentialInOut, t);
    case Ease::InCirc:
      return Run(E::circularIn, t);
    case Ease::OutCirc:
      return Run(E::circularOut, t);
    case Ease::InOutCirc:
      return Run(E::circularInOut, t);
    case Ease::InElastic:
      return Run(E::elasticIn, t);
    case Ease::OutElastic:
      return Run(E::elasticOut, t);
    case Ease::InOutElastic:
      return Run(E::elasticInOut, t);
    case Ease::InBack:
      return Run(E::backIn, t);
    case Ease::OutBack:
      return Run(E::backOut, t);
    case Ease::InOutBack:
      return Run(E::backInOut, t);
    case Ease::InBounce:
      return Run(E::bounceIn, t);
    case Ease::OutBounce:
      return Run(E::bounceOut, t);
    case Ease::InOutBounce:
      return Run(E::bounceInOut, t);
  }
  return t;
}

// tweeny's exponential curves stop a thousandth short of their ends (2^-10); pin the ends so
// that every tween starts and finishes exactly.
inline float Pinned(float t, float v) { return t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : v); }

template <Ease kEase>
float CurveOne(float t) {
  return Pinned(t, Curve<kEase>(t));
}

// A run of one curve over many values, the switch out of the loop: the values do not wait on
// each other, so their arithmetic overlaps (and vectorises where the curve allows).
template <Ease kEase>
void CurveRun(const float* t, float* out, int n) {
  for (int i = 0; i < n; i++) {
    float x = t[i];
    float inside = std::min(std::max(x, 0.0f), 1.0f);
    out[i] = Pinned(x, Curve<kEase>(inside));
  }
}

template <size_t... I>
constexpr std::array<float (*)(float), kEaseCount> CurveTable(std::index_sequence<I...>) {
  return {&CurveOne<static_cast<Ease>(I)>...};
}
template <size_t... I>
constexpr std::array<void (*)(const float*, float*, int), kEaseCount> RunTable(std::index_sequence<I...>) {
  return {&CurveRun<static_cast<Ease>(I)>...};
}
constexpr auto kCurves = CurveTable(std::make_index_sequence<kEaseCount>());
constexpr auto kRuns = RunTable(std::make_index_sequence<kEaseCount>());

bool Known(Ease ease) { return static_cast<unsigned>(ease) < static_cast<unsigned>(kEaseCount); }
}  // namespace

float EaseValue(Ease ease, float t) {
  if (!Known(ease)) return Pinned(t, t);
  return kCurves[static_cast<size_t>(ease)](t);
}

void EaseMany(const Ease* eases, const float* t, float* out, int n) {
  int i = 0;
  while (i < n) {
    Ease ease = eases[i];
    int j = i + 1;
    while (j < n && eases[j] == ease) j++;
    if (Known(ease)) {
      kRuns[static_cast<size_t>(ease)](t + i, out + i, j - i);
    } else {
      for (int k = i; k < j; k++) out[k] = Pinned(t[k], t[k]);
    }
    i = j;
  }
}

}  // namespace mech
