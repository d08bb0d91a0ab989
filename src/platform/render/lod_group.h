#pragma once
// Level-of-detail groups: which renderers belong to which detail level and at what share of the
// screen height each level hands over to the next. The draw list picks one level per group and
// camera and draws only the renderers of that level; below the last level's height nothing of
// the group is drawn. A renderer may be listed in several levels (the walls of a building in all
// of them, its roof clutter in the first only).
#include <cstdint>
#include <vector>

#include "platform/core/binding.h"
#include "platform/core/component.h"
#include "platform/render/mesh_renderer.h"

namespace mech {

class Camera;

struct LOD {
  float screenRelativeTransitionHeight = 0.5f;  // drawn while the group covers at least this share
  std::vector<Ref<MeshRenderer>> renderers;
  // And while it covers at least this many pixels of the view's height as drawn: the render
  // target's, which a render scale below 1 makes smaller than the window's. 0: the share decides.
  float minimumPixels = 0.0f;
};

class LODGroup : public Behaviour {
  MECH_COMPONENT(LODGroup, Behaviour)

 public:
  LODGroup() { SetThinks(false); }

  float size = 1.0f;  // world size the transition heights are measured against
  std::vector<LOD> lods;
  int lodCount() const { return static_cast<int>(lods.size()); }
  // Takes the levels and marks their renderers as this group's (at most 32 levels).
  void SetLODs(std::vector<LOD> list);

  // The share of a view's height that `worldSize` covers at `distance` through a vertical field
  // of view of `fieldOfView` degrees.
  static float ScreenRelativeHeight(float worldSize, float distance, float fieldOfView);
  // The level drawn at that share of a view `viewPixels` tall: the first whose transition height
  // and pixels it reaches, or -1 (none) once it is below the last one's. Without `viewPixels` the
  // pixel thresholds are not applied.
  int LevelFor(float screenRelativeHeight, float viewPixels = 0.0f) const;
  // The level this camera sees, from the group's position and its world scale, in a view
  // `viewPixels` tall (0: the camera's viewport on the Screen).
  int LevelFor(const Camera& camera, float viewPixels = 0.0f) const;

  // Whether `renderer` is drawn by `camera` as far as this group decides; memoised per pass, so a
  // group of many renderers works its level out once (`pass` names the camera pass).
  bool Draws(const MeshRenderer& renderer, const Camera& camera, uint64_t pass, float viewPixels = 0.0f) const;

  void OnDestroy() override;
  static void Bind(TypeBinder<LODGroup>& b);

 private:
  void ReleaseRenderers();
  mutable uint64_t pass_ = 0;
  mutable int passLevel_ = 0;
};

}  // namespace mech
