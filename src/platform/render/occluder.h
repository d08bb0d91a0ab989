#pragma once
// Solid boxes the view cannot see through, for the occlusion pass of each camera: a renderer wholly
// behind them is not drawn. The boxes are in the object's own space and must lie inside what its
// renderers draw at every level of detail (a building's masses from the ground to the roof, not
// its awnings or its clutter), or something visible could be left out. They count for a camera
// while the object is active and on a layer the camera draws.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace mech {

class Occluder : public Behaviour {
  MECH_COMPONENT(Occluder, Behaviour)

 public:
  struct Box {
    Vec3 center{0.0f};
    Vec3 size{1.0f};
  };

  Occluder() { SetThinks(false); }
  Occluder& AddBox(const Vec3& center, const Vec3& size);
  const std::vector<Box>& boxes() const { return boxes_; }

  // Each box as the matrix carrying the cube from -0.5 to 0.5 into the world, and the world box
  // round them all; kept until the transform's change stamp moves.
  const std::vector<Mat4>& worldBoxes() const { return World().matrices; }
  const Bounds& worldBounds() const { return World().bounds; }

  void OnEnable() override;
  void OnDisable() override;
  static void Bind(TypeBinder<Occluder>& b);

 private:
  struct WorldCache {
    std::vector<Mat4> matrices;
    Bounds bounds;
    uint64_t stamp = 0;
    size_t boxCount = 0;
    bool valid = false;
  };
  const WorldCache& World() const;
  std::vector<Box> boxes_;
  mutable WorldCache world_;
};

}  // namespace mech
