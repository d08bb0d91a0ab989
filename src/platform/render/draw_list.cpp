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

uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull + (h >> 29); }
}  // namespace

bool SameLook(const Material& a, const Material& b) {
  return a.texture == b.texture && a.unlit == b.unlit && a.transparent == b.transparent && a.emission == b.emission &&
         (a.texture == ProceduralTexture::None ||
          (a.textureColorA == b.textureColorA && a.textureColorB == b.textureColorB));
}

void DrawList::Clear() {
  visible.clear();
  opaque.clear();
  transparent.clear();
  // The instances keep their storage and are written over, not cleared and built afresh.
}

size_t DrawListBuilder::BatchKeyHash::operator()(const BatchKey& k) const {
  uint64_t h = 0xcbf29ce484222325ull;
  h = Mix(h, k.mesh);
  h = Mix(h, reinterpret_cast<uintptr_t>(k.look));
  h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(k.subMesh)));
  h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(k.cell)) << 1 | (k.mirrored ? 1u : 0u));
  return static_cast<size_t>(h);
}

const Material* DrawListBuilder::LookOf(Material* m) {
  auto [it, fresh] = looks_.try_emplace(m, m);
  if (!fresh) return it->second;
  for (const Material* seen : distinctLooks_)
    if (SameLook(*seen, *m)) return it->second = seen;
  distinctLooks_.push_back(m);
  return m;
}

float DrawListBuilder::OrderDistance(const Bounds& box, const Vec3& cameraPos) {
  Vec3 nearest = glm::clamp(cameraPos, box.min(), box.max());
  float d = glm::length(nearest - cameraPos);
  return box.extents.y * 2.0f < kFlatHeight ? d + kFlatOrderOffset : d;
}

void DrawListBuilder::Build(RenderWorld& world, const Camera& camera, const DrawListOptions& options, DrawList& out) {
  out.Clear();
  pending_.clear();
  looks_.clear();
  distinctLooks_.clear();
  const Vec3 camPos = camera.transform().position();

  world.ForEachVisible(camera, [&](MeshRenderer& r) {
    out.visible.push_back(&r);
    const Bounds& box = r.worldBounds();
    const MeshRenderer::WorldPose& pose = r.worldPose();
    float order = OrderDistance(box, camPos);
    int n = r.mesh->subMeshCount();
    for (int i = 0; i < n; i++) {
      Material* m = r.MaterialFor(i);
      if (!m) m = &fallback_;
      if (m->transparent)
        out.transparent.push_back({&r, i, m, glm::length(box.center - camPos)});
      else
        pending_.push_back({&r, &box, &pose, i, m, order});
    }
  });

  // Far to near for blending.
  std::sort(out.transparent.begin(), out.transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  // Near to far by one integer key each: a positive float's bits order as the float does.
  order_.resize(pending_.size());
  for (size_t i = 0; i < pending_.size(); i++)
    order_[i] = static_cast<uint64_t>(std::bit_cast<uint32_t>(std::max(pending_[i].order, 0.0f))) << 32 | i;
  std::sort(order_.begin(), order_.end());

  // Batches in the order of their nearest instance; then the instances laid out batch by batch,
  // each batch's own near to far.
  batches_.clear();
  batchOf_.resize(pending_.size());
  for (uint64_t key : order_) {
    auto i = static_cast<uint32_t>(key & 0xffffffffu);
    const Pending& p = pending_[i];
    const auto& pose = *p.pose;
    bool mirrored = pose.mirrored;
    uint32_t batch;
    if (options.instancing) {
      BatchKey k{p.renderer->mesh->id(), LookOf(p.material), p.subMesh, CellOf(p.box->center, options.cellSize),
                 mirrored};
      auto [it, fresh] = batches_.try_emplace(k, static_cast<uint32_t>(out.opaque.size()));
      batch = it->second;
      if (fresh) out.opaque.push_back({p.renderer, p.subMesh, p.material, mirrored, 0, 0, p.order, {}});
    } else {
      batch = static_cast<uint32_t>(out.opaque.size());
      out.opaque.push_back({p.renderer, p.subMesh, p.material, mirrored, 0, 0, p.order, {}});
    }
    DrawBatch& b = out.opaque[batch];
    b.instanceCount++;
    Grow(b.bounds, *p.box);
    batchOf_[i] = batch;
  }
  uint32_t next = 0;
  for (DrawBatch& b : out.opaque) {
    b.firstInstance = next;
    next += b.instanceCount;
    b.instanceCount = 0;
  }
  out.instances.resize(next);
  for (uint64_t key : order_) {
    auto i = static_cast<uint32_t>(key & 0xffffffffu);
    const Pending& p = pending_[i];
    DrawBatch& b = out.opaque[batchOf_[i]];
    InstanceData& d = out.instances[b.firstInstance + b.instanceCount++];
    const auto& pose = *p.pose;
    d.model = pose.model;
    d.normalMatrix = pose.normalMatrix;
    d.color = p.material->color;
    d.pattern = Vec4(pose.scale, p.material->textureScale);
  }
}

}  // namespace mech
