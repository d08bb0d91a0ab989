/*
 * Picks one lit part from the game clock on each update, so no counter is stored.
 */
#include "content/models/part_blinker.h"

#include <cmath>

#include "platform/core/binding_json.h"
#include "platform/core/runtime.h"
#include "platform/render/mesh_renderer.h"

namespace mech::content::models {

void PartBlinker::Bind(TypeBinder<PartBlinker>& b) { b.Field("period", &PartBlinker::period); }

void PartBlinker::Update() {
  if (parts.empty() || period <= 0.0f) return;
  // At 0.6 s with period 0.25 and two parts, step 2 wraps to part 0.
  size_t lit = static_cast<size_t>(std::floor(Time::time() / period)) % parts.size();
  for (size_t i = 0; i < parts.size(); i++)
    if (parts[i])
      for (MeshRenderer* r : parts[i]->GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(i == lit);
}

}  // namespace mech::content::models
