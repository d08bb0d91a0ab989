/*
 * SetLODs writes the group and a bit mask of levels into each listed renderer, and
 * ReleaseRenderers takes them back. When drawing, Draws works out the level for the camera through
 * the two LevelFor overloads, keeps it for the pass and tests the renderer's mask against it.
 */
#include "platform/render/lod_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace mech {

void LODGroup::ReleaseRenderers() {
  // The owner test spares a renderer that another group has claimed since.
  for (LOD& lod : lods)
    for (Ref<MeshRenderer>& ref : lod.renderers)
      if (MeshRenderer* r = ref.get(); r && r->lodGroup_.get() == this) {
        r->lodGroup_ = nullptr;
        r->lodLevels_ = 0;
      }
}

void LODGroup::SetLODs(std::vector<LOD> list) {
  ReleaseRenderers();
  lods = std::move(list);
  // Each level is one bit of a 32-bit mask; a shift by 32 or more would be undefined.
  if (lods.size() > 32) lods.resize(32);
  for (size_t level = 0; level < lods.size(); level++)
    for (Ref<MeshRenderer>& ref : lods[level].renderers)
      if (MeshRenderer* r = ref.get()) {
        // Cleared only on the first meeting, so later levels add their bits: a renderer in levels
        // 0 and 2 ends with mask 5.
        if (r->lodGroup_.get() != this) r->lodLevels_ = 0;  // it leaves any group it was in
        r->lodGroup_ = Ref<LODGroup>(this);
        r->lodLevels_ |= 1u << level;
      }
  // Drops the remembered level, which may not exist in the new list.
  pass_ = 0;
}

void LODGroup::OnDestroy() { ReleaseRenderers(); }

float LODGroup::ScreenRelativeHeight(float worldSize, float distance, float fieldOfView) {
  // A size of 10 at distance 10 through 90 degrees gives 10 / (2 * 10 * 1) = 0.5.
  float halfTan = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  return worldSize / (2.0f * std::max(distance, 1e-3f) * halfTan);
}

int LODGroup::LevelFor(float screenRelativeHeight, float viewPixels) const {
  // The first match wins, so levels must be listed from the largest transition height down.
  for (int i = 0; i < lodCount(); i++) {
    const LOD& lod = lods[static_cast<size_t>(i)];
    if (screenRelativeHeight < lod.screenRelativeTransitionHeight) continue;
    if (viewPixels > 0.0f && screenRelativeHeight * viewPixels < lod.minimumPixels) continue;
    return i;
  }
  return -1;
}

int LODGroup::LevelFor(const Camera& camera, float viewPixels) const {
  Vec3 scale = glm::abs(transform().lossyScale());
  float worldSize = size * std::max({scale.x, scale.y, scale.z});
  float pixels = camera.ViewHeightPixels(viewPixels);
  if (camera.orthographic) return LevelFor(worldSize / std::max(2.0f * camera.orthographicSize, 1e-3f), pixels);
  float distance = glm::length(transform().position() - camera.transform().position());
  return LevelFor(ScreenRelativeHeight(worldSize, distance, camera.fieldOfView), pixels);
}

bool LODGroup::Draws(const MeshRenderer& renderer, const Camera& camera, uint64_t pass, float viewPixels) const {
  if (!isActiveAndEnabled() || lods.empty()) return true;  // a switched-off group hides nothing
  // The level is remembered by pass number alone, so camera and viewPixels must stay the same
  // within one pass; pass 0 is worked out on every call.
  if (pass_ != pass || pass == 0) {
    passLevel_ = LevelFor(camera, viewPixels);
    pass_ = pass;
  }
  return passLevel_ >= 0 && ((renderer.lodLevels() >> passLevel_) & 1u) != 0;
}

void LODGroup::Bind(TypeBinder<LODGroup>& b) {
  b.Field("size", &LODGroup::size).ReadOnly("lodCount", [](LODGroup& g) { return g.lodCount(); });
}

}  // namespace mech
