#pragma once
// Scene-wide looks: fog, ambient light and the colours of the gradient sky. One set per engine,
// reached through RenderSettings::Current() the way scenes set them up.
#include "platform/core/binding.h"
#include "platform/core/math.h"

namespace mech {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  bool fog = true;
  FogMode fogMode = FogMode::Linear;
  Vec3 fogColor{0.72f, 0.80f, 0.90f};
  float fogDensity = 0.01f;  // exponential modes
  float fogStartDistance = 40.0f;
  float fogEndDistance = 220.0f;
  Vec3 ambientLight{0.36f, 0.38f, 0.44f};
  Vec3 skyTopColor{0.22f, 0.44f, 0.82f};
  Vec3 skyHorizonColor{0.72f, 0.80f, 0.90f};
  Vec3 skyGroundColor{0.36f, 0.34f, 0.32f};
  bool blobShadows = true;  // a soft dark disc under each shadow-casting renderer
  float shadowStrength = 0.45f;

  // The settings of the current engine (created with its render world on first use).
  static RenderSettings& Current();
};

}  // namespace mech

MECH_ENUM_NAMES(mech::FogMode, "Linear", "Exponential", "ExponentialSquared")
