/*
 * Flies an aircraft by moving its transform directly: each frame the hook runs, the nose turns
 * toward the target, the weapon may fire, and the aircraft advances along its new forward.
 */
#include "platform/kits/controllers/flight_ai.h"

#include <algorithm>

#include "platform/core/binding_json.h"
#include "platform/core/runtime.h"
#include "platform/kits/weapons/weapon_launcher.h"

namespace mech {

void FlightAI::Bind(TypeBinder<FlightAI>& b) {
  b.Field("target", &FlightAI::target)
      .Field("speed", &FlightAI::speed)
      .Field("turnRate", &FlightAI::turnRate)
      .Field("minAltitude", &FlightAI::minAltitude)
      .Field("fireRange", &FlightAI::fireRange)
      .Field("fireAngle", &FlightAI::fireAngle);
}

void FlightAI::Update() {
  if (const auto& hook = HookTable::Get(gameObject().engine(), thinkHook)) hook(*this);
  float dt = Time::deltaTime();
  Transform& t = transform();
  Vec3 forward = t.forward();
  if (target) {
    Vec3 to = target->position() - t.position();
    float distance = glm::length(to);
    if (distance > 1e-3f) {
      Vec3 want = to / distance;
      // Rounding can push the dot product just past 1, where acos returns NaN.
      float angle = glm::degrees(std::acos(std::clamp(glm::dot(forward, want), -1.0f, 1.0f)));
      float step = turnRate * dt;
      if (angle > 1e-3f) {
        Quat from = LookRotation(forward);
        Quat to = LookRotation(want);
        // At 70 degrees per second, a 0.02 s frame turns 1.4 degrees, a tenth of a 14 degree
        // error; the cap at 1 prevents overshooting.
        t.SetRotation(glm::slerp(from, to, std::min(1.0f, step / angle)));
      }
      if (weapon && distance <= fireRange && angle <= fireAngle) {
        weapon->target = Ref<GameObject>(&target->gameObject());
        weapon->Fire();
      }
    }
  }
  Vec3 next = t.position() + t.forward() * speed * dt;
  next.y = std::max(next.y, minAltitude);
  t.SetPosition(next);
}

}  // namespace mech
