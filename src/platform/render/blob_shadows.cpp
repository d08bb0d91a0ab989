#include "platform/render/blob_shadows.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/lod_group.h"
#include "platform/render/render_settings.h"

namespace mech {
namespace {

// A model's extent as its lowest and highest corners: min and max are exact, so the result is the
// same bits whatever order its renderers come in (a centre and half-size grown one box at a time
// round differently for each order).
struct Extent {
  Vec3 lo{0.0f}, hi{0.0f};
};

bool StandsBefore(const Extent& a, const Extent& b) {
  return std::tie(a.lo.x, a.lo.z, a.lo.y, a.hi.x, a.hi.z, a.hi.y) <
         std::tie(b.lo.x, b.lo.z, b.lo.y, b.hi.x, b.hi.z, b.hi.y);
}

}  // namespace

Transform* BlobModel(const MeshRenderer& r) {
  if (LODGroup* group = r.lodGroup()) return &group->transform();
  const Transform* model = &r.transform();
  for (const Transform* t = model->parent(); t; t = t->parent())
    if (t->gameObject().components().size() > 1) model = t;  // more than its transform
  return const_cast<Transform*>(model);
}

void GatherBlobShadows(const Engine& engine, const Camera& camera, float viewHeight, const DrawList& list,
                       const RenderSettings& settings, const ShadowBudget* budget, std::vector<BlobShadow>& out) {
  out.clear();
  if (!settings.blobShadows || settings.shadowStrength <= 0.0f) return;
  std::unordered_map<Transform*, size_t> index;
  std::vector<Extent> models;
  for (const std::vector<MeshRenderer*>* renderers : {&list.visible, &list.occluded})
    for (MeshRenderer* r : *renderers) {
      if (!r->castShadows) continue;
      const Bounds& b = r->worldBounds();
      if (b.size().y < 0.25f) continue;  // flat things (roads, the ground) cast nothing
      auto [it, fresh] = index.try_emplace(BlobModel(*r), models.size());
      if (fresh) {
        models.push_back({b.min(), b.max()});
        continue;
      }
      Extent& e = models[it->second];
      e.lo = glm::min(e.lo, b.min());
      e.hi = glm::max(e.hi, b.max());
    }
  std::sort(models.begin(), models.end(), StandsBefore);

  const PhysicsWorld* physics = engine.FindSystem<PhysicsWorld>();
  const Vec3 camPos = camera.transform().position();
  for (const Extent& e : models) {
    const Vec3 center = (e.lo + e.hi) * 0.5f, extents = (e.hi - e.lo) * 0.5f;
    float budgetFade = 1.0f;
    if (budget) {
      // Far or tiny blobs are skipped before their ray is cast.
      float distance = glm::length(center - camPos);
      float radius =
          ParticlePixelRadius(std::max(extents.x, extents.z) * 1.25f + 0.15f, distance, viewHeight, camera.fieldOfView);
      budgetFade = BlobShadowFade(distance, radius, *budget);
      if (budgetFade <= 0.0f) continue;
    }
    // The ground is what the physics world finds below the model (a rooftop, a ramp), else y = 0.
    float ground = 0.0f;
    RaycastHit hit;
    Vec3 from{center.x, e.lo.y + 0.05f, center.z};
    if (physics && physics->Raycast(from, -kUp, 8.0f, kAllLayers, &hit, QueryTriggers::Ignore)) ground = hit.point.y;
    float height = e.lo.y - ground;
    if (height > 6.0f || e.hi.y < ground) continue;
    BlobShadow blob;
    blob.fade = std::clamp(1.0f - height / 6.0f, 0.0f, 1.0f) * budgetFade;
    blob.half = Vec2(extents.x, extents.z) * 1.25f + Vec2(0.15f);
    blob.center = {center.x, ground + 0.02f, center.z};
    out.push_back(blob);
  }
}

}  // namespace mech
