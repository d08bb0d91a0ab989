/*
 * Adds a small frame-time turn to the object's current local rotation on each update.
 */
#include "content/models/part_spinner.h"

#include "platform/core/binding_json.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace mech::content::models {

void PartSpinner::Update() {
  // Multiplying on the right keeps the axis local; it must not be zero, since it is normalised.
  transform().SetLocalRotation(
      transform().localRotation() *
      glm::angleAxis(glm::radians(degreesPerSecond * Time::deltaTime()), glm::normalize(axis)));
}

void PartSpinner::Bind(TypeBinder<PartSpinner>& b) {
  b.Field("axis", &PartSpinner::axis).Field("degreesPerSecond", &PartSpinner::degreesPerSecond);
}

}  // namespace mech::content::models
