#pragma once
// Ease curves: how a tween's progress (0 at its start, 1 at its end) turns into the share of the
// way travelled. The Penner set, computed by tweeny (the sine curves by a short series, as exact and
// cheaper). Every curve gives exactly 0 at 0 and 1 at 1,
// so a finished tween stands exactly on its end value; in between, Back and Elastic overshoot.
#include "platform/core/binding.h"

namespace mech {

// clang-format off
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

float EaseValue(Ease ease, float t);
// EaseValue of many values at once, out[i] = EaseValue(eases[i], t[i]): runs of one ease go
// through that curve's own loop. Exactly the same results as one at a time.
void EaseMany(const Ease* eases, const float* t, float* out, int n);
// cos(x * pi / 2) for x in 0..1, to float precision.
float CosQuarterTurn(float x);

struct TweenSettings {
  // The ease of a tween that is not given one. OutQuad: a quick start that settles softly, which
  // suits UI entrances and camera moves alike. Sequences and shakes default to Linear instead.
  static inline Ease defaultEase = Ease::OutQuad;
};

}  // namespace mech

MECH_ENUM_NAMES(mech::Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
                "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint", "InOutQuint",
                "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InElastic", "OutElastic",
                "InOutElastic", "InBack", "OutBack", "InOutBack", "InBounce", "OutBounce", "InOutBounce")
