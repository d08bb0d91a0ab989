#pragma once
// Level-of-detail groups are kept as data: which renderers belong to which detail level and at
// what share of the screen height each level hands over. The renderer draws every level's parts;
// at this game's polygon counts switching would buy nothing.
#include <vector>

#include "platform/core/binding_json.h"
#include "platform/core/component.h"
#include "platform/render/mesh_renderer.h"

namespace mech {

struct LOD {
  float screenRelativeTransitionHeight = 0.5f;
  std::vector<Ref<MeshRenderer>> renderers;
};

class LODGroup : public Behaviour {
  MECH_COMPONENT(LODGroup, Behaviour)

 public:
  LODGroup() { SetThinks(false); }

  float size = 1.0f;  // world size the transition heights are measured against
  std::vector<LOD> lods;
  int lodCount() const { return static_cast<int>(lods.size()); }
  void SetLODs(std::vector<LOD> list) { lods = std::move(list); }

  static void Bind(TypeBinder<LODGroup>& b) {
    b.Field("size", &LODGroup::size).ReadOnly("lodCount", [](LODGroup& g) { return g.lodCount(); });
  }
};

}  // namespace mech
