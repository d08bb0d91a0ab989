#pragma once
// Light sources. The renderer lights with every directional light and the point lights nearest
// the camera; ambient light and fog live in RenderSettings.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech {

enum class LightType { Directional, Point };

class Light : public Behaviour {
  MECH_COMPONENT(Light, Behaviour)

 public:
  Light();
  explicit Light(LightType t) : Light() { type = t; }

  LightType type = LightType::Directional;  // a directional light shines along its forward axis
  Vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
  float range = 10.0f;  // point lights fade to nothing at this distance

  void OnEnable() override;
  void OnDisable() override;
  static void Bind(TypeBinder<Light>& b);
};

}  // namespace mech

MECH_ENUM_NAMES(mech::LightType, "Directional", "Point")
