#pragma once
// What one camera pass draws, worked out on the CPU and handed to a backend: the visible
// renderers (after layers, level of detail and the view volume), the opaque ones gathered into
// instance batches and ordered near to far, and the transparent ones far to near.
//
// A batch is every visible sub-mesh that shares a mesh, a look (pattern kind, glow, lighting) and a
// handedness within one cell of the ground grid: the backend draws it in one instanced call with a
// matrix, colour, pattern scale and the pattern's two colours per instance (so the walls of a
// terracotta and a teal building are one draw). Keeping batches to a cell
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
  Vec4 color{1.0f};     // the material's colour (a hit flash on an own copy stays batched)
  Vec4 pattern{1.0f};   // object scale (xyz) and the pattern's repeats per unit (w)
  Vec4 patternA{1.0f};  // the pattern's two colours
  Vec4 patternB{1.0f};
};

struct DrawBatch {
  MeshRenderer* renderer = nullptr;  // the first instance's renderer: its mesh is every instance's
  int subMesh = 0;
  Material* material = nullptr;  // the first instance's material: its look is every instance's
  bool mirrored = false;         // the instances' matrices turn triangles around
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
  float distance = 0.0f;  // of the nearest instance, by which batches are ordered
  // From the camera to the nearest point of the nearest instance's box (the box round all of
  // them may reach nearer, past the instances' gaps).
  float nearestDistance = 0.0f;
  Bounds bounds;  // round every instance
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
  // The backend lights a batch per pixel when its nearest point is nearer than this (0: no such
  // line) and per vertex beyond. Instances on either side of it never share a batch, or one near
  // instance would have the far ones lit per pixel; and near ones batch by the smaller cell, so
  // that each batch takes the lamps that reach it, not those of a whole block.
  float perVertexFrom = 0.0f;
  float nearCellSize = 32.0f;
  bool occlusion = true;  // leave out what the occluders hide (see occlusion_buffer.h)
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
  // The distance from the camera to the nearest point of a box (0 inside it).
  static float NearestDistance(const Bounds& box, const Vec3& cameraPos);

 private:
  struct Pending {
    MeshRenderer* renderer;
    const Bounds* box;  // the renderer's kept values, valid for the pass
    const MeshRenderer::WorldPose* pose;
    int subMesh;
    Material* material;
    float order;
    float distance;  // to the nearest point of the box
  };
  // One opaque sub-mesh's place in the sort: its batch's key, then its distance (ties go by place
  // in the world, see PlacedBefore).
  struct SortKey {
    uint64_t group;
    uint32_t order;  // the distance's bits: a positive float's bits order as the float does
    uint32_t index;  // into pending_
  };
  // The order of two draws at the same distance: by where their boxes are, then by sub-mesh, so
  // that the list does not depend on the order the renderers were enabled in.
  static bool PlacedBefore(const Bounds& a, int subMeshA, const Bounds& b, int subMeshB);
  void Group(const DrawListOptions& options, DrawList& out);
  void OrderBatches(DrawList& out);

  std::vector<Pending> pending_;
  std::vector<SortKey> keys_;
  std::vector<uint64_t> cells_;  // of each pending sub-mesh: its cell and side of the per-vertex line
  std::vector<uint64_t> batchOrder_;
  std::vector<DrawBatch> batchScratch_;
  Material fallback_{.color = Vec4(0.8f, 0.8f, 0.8f, 1.0f)};  // for a sub-mesh without a material
};

// Whether two materials draw alike in a batch: all but the colour, the pattern's scale and its two
// colours, which travel per instance.
bool SameLook(const Material& a, const Material& b);

}  // namespace mech
