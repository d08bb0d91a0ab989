#include "platform/render/draw_list.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"

namespace mech {
namespace {
// Flat boxes are ordered this far behind the farthest thing that stands up.
constexpr float kFlatOrderOffset = 1.0e6f;
constexpr float kFlatHeight = 0.5f;

int32_t CellOf(const Vec3& p, float cellSize) {
  auto cx = static_cast<int32_t>(std::floor(p.x / cellSize));
  auto cz = static_cast<int32_t>(std::floor(p.z / cellSize));
  return static_cast<int32_t>((static_cast<uint32_t>(cx) & 0xffffu) << 16 | (static_cast<uint32_t>(cz) & 0xffffu));
}

uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull + (h >> 29); }

uint64_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }

// A hash of what SameLook compares; equal looks hash alike, and the grouping still compares the
// looks themselves, so a collision only splits a batch.
uint64_t LookHash(const Material& m) {
  uint64_t h = 0xcbf29ce484222325ull;
  h = Mix(h, static_cast<uint64_t>(m.texture) << 2 | (m.unlit ? 2u : 0u) | (m.transparent ? 1u : 0u));
  for (int i = 0; i < 3; i++) h = Mix(h, FloatBits(m.emission[i]));
  return h;
}

void Grow(Bounds& into, const Bounds& box) {
  if (into.empty) {
    into = box;
    into.empty = false;
    return;
  }
  Vec3 lo = glm::min(into.min(), box.min()), hi = glm::max(into.max(), box.max());
  into.center = (lo + hi) * 0.5f;
  into.extents = (hi - lo) * 0.5f;
}

}  // namespace

bool SameLook(const Material& a, const Material& b) {
  return a.texture == b.texture && a.unlit == b.unlit && a.transparent == b.transparent && a.emission == b.emission;
}

void DrawList::Clear() {
  visible.clear();
  occluded.clear();
  opaque.clear();
  transparent.clear();
  // The instances keep their storage and are written over, not cleared and built afresh.
}

bool DrawListBuilder::PlacedBefore(const Bounds& a, int subMeshA, const Bounds& b, int subMeshB) {
  for (int i = 0; i < 3; i++)
    if (a.center[i] != b.center[i]) return a.center[i] < b.center[i];
  for (int i = 0; i < 3; i++)
    if (a.extents[i] != b.extents[i]) return a.extents[i] < b.extents[i];
  return subMeshA < subMeshB;
}

float DrawListBuilder::NearestDistance(const Bounds& box, const Vec3& cameraPos) {
  return glm::length(glm::clamp(cameraPos, box.min(), box.max()) - cameraPos);
}

float DrawListBuilder::OrderDistance(const Bounds& box, const Vec3& cameraPos) {
  const float d = NearestDistance(box, cameraPos);
  return box.extents.y * 2.0f < kFlatHeight ? d + kFlatOrderOffset : d;
}

void DrawListBuilder::Build(RenderWorld& world, const Camera& camera, const DrawListOptions& options, DrawList& out) {
  out.Clear();
  pending_.clear();
  const Vec3 camPos = camera.transform().position();

  VisibilityPass visibility;
  visibility.occlusion = options.occlusion;
  visibility.viewHeightPixels = options.viewHeightPixels;
  visibility.hidden = [&](MeshRenderer& r) { out.occluded.push_back(&r); };
  world.ForEachVisible(
      camera,
      [&](MeshRenderer& r) {
        out.visible.push_back(&r);
        const Bounds& box = r.worldBounds();
        const MeshRenderer::WorldPose& pose = r.worldPose();
        const float distance = NearestDistance(box, camPos);
        const float order = box.extents.y * 2.0f < kFlatHeight ? distance + kFlatOrderOffset : distance;
        int n = r.mesh->subMeshCount();
        for (int i = 0; i < n; i++) {
          Material* m = r.MaterialFor(i);
          if (!m) m = &fallback_;
          if (m->transparent)
            out.transparent.push_back({&r, i, m, glm::length(box.center - camPos)});
          else
            pending_.push_back({&r, &box, &pose, i, m, order, distance});
        }
      },
      visibility);

  // Far to near for blending.
  std::sort(out.transparent.begin(), out.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.distance != b.distance) return a.distance > b.distance;
    return PlacedBefore(a.renderer->worldBounds(), a.subMesh, b.renderer->worldBounds(), b.subMesh);
  });

  Group(options, out);
  OrderBatches(out);
}

// Sorts the opaque sub-meshes by batch and, inside one, near to far; each run of one key (and one
// look) becomes a batch, its instances laid out in that order.
void DrawListBuilder::Group(const DrawListOptions& options, DrawList& out) {
  keys_.resize(pending_.size());
  cells_.resize(pending_.size());
  for (size_t i = 0; i < pending_.size(); i++) {
    const Pending& p = pending_[i];
    const bool near = p.distance < options.perVertexFrom;
    // The cell's bits, and which side of the per-vertex line: what a batch's instances share
    // besides their mesh and look.
    cells_[i] = static_cast<uint64_t>(
                    static_cast<uint32_t>(CellOf(p.box->center, near ? options.nearCellSize : options.cellSize)))
                    << 1 |
                (near ? 1u : 0u);
    uint64_t group = 0;  // without instancing every sub-mesh is a batch of its own (see below)
    if (options.instancing) {
      group = Mix(0xcbf29ce484222325ull, p.renderer->mesh->id());
      group = Mix(group, static_cast<uint32_t>(p.subMesh));
      group = Mix(group, cells_[i]);
      group = Mix(group, p.pose->mirrored ? 1u : 0u);
      group = Mix(group, LookHash(*p.material));
    }
    keys_[i] = {group, static_cast<uint32_t>(FloatBits(std::max(p.order, 0.0f))), static_cast<uint32_t>(i)};
  }
  std::sort(keys_.begin(), keys_.end(), [this](const SortKey& a, const SortKey& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.order != b.order) return a.order < b.order;
    const Pending& pa = pending_[a.index];
    const Pending& pb = pending_[b.index];
    if (PlacedBefore(*pa.box, pa.subMesh, *pb.box, pb.subMesh)) return true;
    if (PlacedBefore(*pb.box, pb.subMesh, *pa.box, pa.subMesh)) return false;
    return a.index < b.index;  // two boxes in the very same place: the only order left
  });
  out.instances.resize(pending_.size());
  DrawBatch* batch = nullptr;
  uint64_t batchGroup = 0, batchCell = 0;
  for (size_t k = 0; k < keys_.size(); k++) {
    const Pending& p = pending_[keys_[k].index];
    const bool mirrored = p.pose->mirrored;
    const uint64_t cell = cells_[keys_[k].index];
    // The same key from another mesh, cell or look (a hash collision) starts a batch of its own.
    if (!batch || !options.instancing || keys_[k].group != batchGroup || batch->renderer->mesh != p.renderer->mesh ||
        batch->subMesh != p.subMesh || batch->mirrored != mirrored || batchCell != cell ||
        !SameLook(*batch->material, *p.material)) {
      out.opaque.push_back(
          {p.renderer, p.subMesh, p.material, mirrored, static_cast<uint32_t>(k), 0, p.order, p.distance, {}});
      batch = &out.opaque.back();
      batchGroup = keys_[k].group;
      batchCell = cell;
    }
    batch->instanceCount++;
    batch->nearestDistance = std::min(batch->nearestDistance, p.distance);
    Grow(batch->bounds, *p.box);
    InstanceData& d = out.instances[k];
    d.model = p.pose->model;
    d.normalMatrix = p.pose->normalMatrix;
    d.color = p.material->color;
    d.pattern = Vec4(p.pose->scale, p.material->textureScale);
    d.patternA = p.material->textureColorA;
    d.patternB = p.material->textureColorB;
  }
}

// Batches near to far by their nearest instance, for the depth test.
void DrawListBuilder::OrderBatches(DrawList& out) {
  batchOrder_.resize(out.opaque.size());
  for (size_t i = 0; i < out.opaque.size(); i++)
    batchOrder_[i] = FloatBits(std::max(out.opaque[i].distance, 0.0f)) << 32 | i;
  std::sort(batchOrder_.begin(), batchOrder_.end());
  batchScratch_.resize(out.opaque.size());
  for (size_t i = 0; i < batchOrder_.size(); i++) batchScratch_[i] = out.opaque[batchOrder_[i] & 0xffffffffu];
  out.opaque.swap(batchScratch_);
}

}  // namespace mech
