#pragma once
// What one camera pass draws, worked out on the CPU and handed to a backend: the visible
// renderers (after layers, level of detail and the view volume), the opaque ones gathered into
// instance batches and ordered near to far, and the transparent ones far to near.
//
// A batch is every visible sub-mesh that shares a mesh, a look (pattern, its colours, glow,
// lighting) and a handedness within one cell of the ground grid: the backend draws it in one
// instanced call with a matrix, colour and pattern scale per instance. Keeping batches to a cell
// keeps them near to far as a whole, and small enough to light by what is near them.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace mech {

class Camera;
class RenderWorld;

// Per-instance values, laid out as the instanced vertex program reads them.
struct InstanceData {
  Mat4 model{1.0f};
  glm::mat3 normalMatrix{1.0f};
  Vec4 color{1.0f};    // the material's colour (a hit flash on an own copy stays batched)
  Vec4 pattern{1.0f};  // object scale (xyz) and the pattern's repeats per unit (w)
};

struct DrawBatch {
  MeshRenderer* renderer = nullptr;  // the first instance's renderer: its mesh is every instance's
  int subMesh = 0;
  Material* material = nullptr;  // the first instance's material: its look is every instance's
  bool mirrored = false;         // the instances' matrices turn triangles around
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
  float distance = 0.0f;  // of the nearest instance, by which batches are ordered
  Bounds bounds;          // round every instance
};

// A draw of its own (transparent sub-meshes, sorted far to near).
struct DrawItem {
  MeshRenderer* renderer = nullptr;
  int subMesh = 0;
  Material* material = nullptr;
  float distance = 0.0f;
};

struct DrawListOptions {
  bool instancing = true;  // off: every opaque sub-mesh is a batch of one, still near to far
  float cellSize = 64.0f;  // world units along x and z
  bool occlusion = true;   // leave out what the occluders hide (see occlusion_buffer.h)
  // The height in pixels of the target drawn into, for the levels of detail (0: the camera's
  // viewport on the Screen); the renderer sets it per pass from the render scale.
  float viewHeightPixels = 0.0f;
};

struct DrawList {
  std::vector<MeshRenderer*> visible;
  // In the view volume but wholly behind occluders: not drawn, though a blob shadow of theirs may
  // still show past the occluder's edge.
  std::vector<MeshRenderer*> occluded;
  std::vector<DrawBatch> opaque;
  std::vector<DrawItem> transparent;
  std::vector<InstanceData> instances;
  void Clear();
};

// Reuses `out`'s storage from the last pass, so a steady frame allocates nothing.
class DrawListBuilder {
 public:
  void Build(RenderWorld& world, const Camera& camera, const DrawListOptions& options, DrawList& out);

  // The order key of a draw: the distance from the camera to the nearest point of its box, except
  // that flat things (roads, pavements, the ground) come after everything that stands on them,
  // since they hide next to nothing and lose their hidden pixels to what is drawn before.
  static float OrderDistance(const Bounds& box, const Vec3& cameraPos);

 private:
  struct Pending {
    MeshRenderer* renderer;
    const Bounds* box;  // the renderer's kept values, valid for the pass
    const MeshRenderer::WorldPose* pose;
    int subMesh;
    Material* material;
    float order;
  };
  // One opaque sub-mesh's place in the sort: its batch's key, then its distance.
  struct SortKey {
    uint64_t group;
    uint32_t order;  // the distance's bits: a positive float's bits order as the float does
    uint32_t index;  // into pending_
    bool operator<(const SortKey& o) const {
      if (group != o.group) return group < o.group;
      return order != o.order ? order < o.order : index < o.index;
    }
  };
  void Group(const DrawListOptions& options, DrawList& out);
  void OrderBatches(DrawList& out);

  std::vector<Pending> pending_;
  std::vector<SortKey> keys_;
  std::vector<uint64_t> batchOrder_;
  std::vector<DrawBatch> batchScratch_;
  Material fallback_{.color = Vec4(0.8f, 0.8f, 0.8f, 1.0f)};  // for a sub-mesh without a material
};

// Whether two materials draw alike in a batch: all but the colour and the pattern's scale, which
// travel per instance.
bool SameLook(const Material& a, const Material& b);

}  // namespace mech
