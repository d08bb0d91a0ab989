#include "content/city/city_detail.h"

#include <algorithm>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"

namespace mech::content::city {
namespace {
bool IsClutter(std::string_view name) {
  static constexpr std::string_view kClutter[] = {"Cornice", "Parapet", "Tank",    "Cap",        "Leg",
                                                  "Unit",    "Fan",     "Antenna", "AntennaTip", "Edge"};
  return std::find(std::begin(kClutter), std::end(kClutter), name) != std::end(kClutter);
}
}  // namespace

void AddBuildingDetailLevels(GameObject& building, const Vec3& size) {
  LOD full, masses;
  for (MeshRenderer* r : building.GetComponentsInChildren<MeshRenderer>(true)) {
    full.renderers.emplace_back(r);
    if (!IsClutter(r->name())) masses.renderers.emplace_back(r);
  }
  float extent = std::max({size.x, size.y, size.z});
  // The clutter's share of the view at the distance where it is kClutterPixels tall, carried over
  // to the building, which is extent / kClutterSize times bigger.
  full.screenRelativeTransitionHeight = kClutterPixels / kReferenceViewHeight * (extent / kClutterSize);
  masses.screenRelativeTransitionHeight = 0.0f;  // a building never goes
  auto& group = building.AddComponent<LODGroup>();
  group.size = extent;
  group.SetLODs({std::move(full), std::move(masses)});
}

void AddPropDetailLevels(GameObject& prop, float size) {
  LOD all;
  for (MeshRenderer* r : prop.GetComponentsInChildren<MeshRenderer>(true)) all.renderers.emplace_back(r);
  all.screenRelativeTransitionHeight = kPropPixels / kReferenceViewHeight;
  auto& group = prop.AddComponent<LODGroup>();
  group.size = size;
  group.SetLODs({std::move(all)});
}

}  // namespace mech::content::city
