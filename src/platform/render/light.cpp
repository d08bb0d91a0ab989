/*
 * Keeps a light listed in the engine's RenderWorld from OnEnable to OnDisable, and binds its
 * fields by name.
 */
#include "platform/render/light.h"

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/render_world.h"

namespace mech {

Light::Light() { SetThinks(false); }

void Light::OnEnable() { gameObject().engine().System<RenderWorld>().Add(this); }
// Uses FindSystem and tests the result, so disabling without a render world does nothing.
void Light::OnDisable() {
  if (auto* w = gameObject().engine().FindSystem<RenderWorld>()) w->Remove(this);
}

void Light::Bind(TypeBinder<Light>& b) {
  b.Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range);
}

}  // namespace mech
