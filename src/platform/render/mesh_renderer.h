#pragma once
// Draws a shared mesh with a list of materials: slot i colours sub-mesh i, and a mesh with more
// sub-meshes than materials reuses the last one. Renderers do not think; the render world keeps
// the list of those that are active and enabled.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace mech {

class SkinnedMeshRenderer;
class LODGroup;

class MeshRenderer : public Behaviour {
  MECH_COMPONENT(MeshRenderer, Behaviour)

 public:
  MeshRenderer();
  MeshRenderer(MeshPtr mesh, MaterialPtr material);

  MeshPtr mesh;
  bool castShadows = true;  // a blob under the object on the ground
  // When set, the material comes from this slot of the nearest SkinnedMeshRenderer above, so
  // that swapping a skin is one call on the model's root.
  int skinSlot = -1;

  // The list as shared with other renderers; editing a material here changes them all.
  const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<MaterialPtr> list) {
    materials_ = std::move(list);
    ownsCopies_ = false;
  }
  MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  void SetSharedMaterial(MaterialPtr m);
  // This renderer's own copies: the first call clones the shared list, so that changing a colour
  // here (a hit flash) leaves other renderers alone.
  const std::vector<MaterialPtr>& materials();
  void SetMaterials(std::vector<MaterialPtr> list);
  MaterialPtr material();  // the own copy of slot 0

  // The material that sub-mesh `subMesh` is drawn with (after the skin slot); may be null.
  Material* MaterialFor(int subMesh);
  // Axis-aligned box around the mesh in world space. Kept between calls and worked out again only
  // when the transform's change stamp or the mesh (another one, or a new version) moved on, so
  // the still city costs a comparison per renderer and frame.
  const Bounds& worldBounds() const;
  // The world values a draw needs, kept alike: the matrix, the normal matrix (inverse transpose),
  // the world scale and whether the matrix mirrors.
  struct WorldPose {
    Mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    Vec3 scale{1.0f};
    bool mirrored = false;
  };
  const WorldPose& worldPose() const;

  // The level-of-detail group this renderer belongs to (set by LODGroup::SetLODs) and the
  // levels it is drawn at, one bit each; without a group it is drawn at any distance.
  LODGroup* lodGroup() const { return lodGroup_.get(); }
  uint32_t lodLevels() const { return lodLevels_; }

  void OnEnable() override;
  void OnDisable() override;
  static void Bind(TypeBinder<MeshRenderer>& b);

 private:
  std::vector<MaterialPtr> materials_;
  bool ownsCopies_ = false;
  Ref<SkinnedMeshRenderer> skin_;
  bool skinLooked_ = false;
  friend class LODGroup;
  friend class RenderWorld;
  // Where the render world lists this renderer (-1: not listed), so that leaving needs no search.
  int32_t renderSlot_ = -1;
  Ref<LODGroup> lodGroup_;
  uint32_t lodLevels_ = 0;
  struct WorldCache {
    Bounds box;
    WorldPose pose;
    uint64_t transformStamp = 0;
    uint64_t meshId = 0;
    uint64_t meshVersion = 0;
    bool valid = false;
  };
  const WorldCache& World() const;
  mutable WorldCache world_;
};

// The root renderer of a model built from parts: it may draw a mesh of its own, and its material
// list is the skin its parts read through their skinSlot.
class SkinnedMeshRenderer : public MeshRenderer {
  MECH_COMPONENT(SkinnedMeshRenderer, MeshRenderer)

 public:
  SkinnedMeshRenderer() = default;
};

}  // namespace mech
