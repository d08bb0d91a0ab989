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
bool IsStandIn(std::string_view name) { return name.starts_with("Far"); }
// Parts cheap enough to stay when a prop shows its stand-ins.
bool KeptFar(std::string_view name) { return name == "Box"; }
}  // namespace

void AddBuildingDetailLevels(GameObject& building, const Vec3& size) {
  LOD full, masses;
  for (MeshRenderer* r : building.GetComponentsInChildren<MeshRenderer>(true)) {
    full.renderers.emplace_back(r);
    if (!IsClutter(r->name())) masses.renderers.emplace_back(r);
  }
  float extent = std::max({size.x, size.y, size.z});
  // The building's pixels when its clutter is kClutterPixels: extent / kClutterSize times more.
  full.screenRelativeTransitionHeight = 0.0f;
  full.minimumPixels = kClutterPixels * (extent / kClutterSize);
  masses.screenRelativeTransitionHeight = 0.0f;  // a building never goes
  auto& group = building.AddComponent<LODGroup>();
  group.size = extent;
  group.SetLODs({std::move(full), std::move(masses)});
}

void AddPropDetailLevels(GameObject& prop, float size) {
  // Near: every part but the stand-ins. Far: the stand-ins and the parts they do not stand in for
  // (a planter's box); without stand-ins the one level is every part.
  LOD near, far;
  bool standIns = false;
  for (MeshRenderer* r : prop.GetComponentsInChildren<MeshRenderer>(true)) {
    bool standIn = IsStandIn(r->name());
    standIns = standIns || standIn;
    if (!standIn) near.renderers.emplace_back(r);
    if (standIn || KeptFar(r->name())) far.renderers.emplace_back(r);
  }
  near.screenRelativeTransitionHeight = far.screenRelativeTransitionHeight = 0.0f;
  near.minimumPixels = standIns ? kPropDetailPixels : kPropPixels;
  far.minimumPixels = kPropPixels;
  auto& group = prop.AddComponent<LODGroup>();
  group.size = size;
  if (standIns)
    group.SetLODs({std::move(near), std::move(far)});
  else
    group.SetLODs({std::move(near)});
}

}  // namespace mech::content::city
