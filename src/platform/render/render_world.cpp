#include "platform/render/render_world.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/frustum.h"
#include "platform/render/lod_group.h"
#include "platform/render/occluder.h"

namespace mech {
namespace {
// After animation and navigation, so that particles start from where things ended up.
constexpr int kParticleHookOrder = 800;

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

RenderSettings& RenderSettings::Current() { return Engine::Get().System<RenderWorld>().settings(); }
RenderQuality& RenderQuality::Current() { return Engine::Get().System<RenderWorld>().quality(); }
RenderQuality& RenderQuality::MachineDefault() { return Engine::Get().System<RenderWorld>().machineDefaultQuality(); }

RenderWorld::RenderWorld(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(Phase::AfterUpdate, kParticleHookOrder, [this] { SimulateParticles(Time::deltaTime()); });
}

RenderWorld::~RenderWorld() { engine_.RemoveHook(hook_); }

bool RenderWorld::Lists(const MeshRenderer* r) const {
  return r->renderSlot_ >= 0 && static_cast<size_t>(r->renderSlot_) < renderers_.size() &&
         renderers_[static_cast<size_t>(r->renderSlot_)] == r;
}

void RenderWorld::Add(MeshRenderer* r) {
  if (Lists(r)) return;
  r->renderSlot_ = static_cast<int32_t>(renderers_.size());
  renderers_.push_back(r);
  CullRecord c;
  c.renderer = r;
  c.transform = &r->transform();  // a component's object, and so its transform, never changes
  cull_.push_back(c);
}

// A leaver's place is only marked empty and noted; before the list is next read, the last ones
// fill the places left (see CloseUp). Leaving is then as cheap however long the list is, also in
// the middle of a pass, which goes on over the places as they were. The list keeps no order:
// nothing that reads it may depend on one (the draw list and the blob shadows come out the same
// for any order; see docs/performance.md, "Leaving the render world").
void RenderWorld::Remove(MeshRenderer* r) {
  if (!Lists(r)) return;
  const auto slot = static_cast<size_t>(r->renderSlot_);
  renderers_[slot] = nullptr;
  cull_[slot].renderer = nullptr;
  r->renderSlot_ = -1;
  holes_.push_back(slot);
}

void RenderWorld::CloseUp() const {
  if (holes_.empty()) return;
  // Lowest place first, each filled from the end of the list: a place past the end by then has
  // gone with the empty places trimmed off the end.
  std::sort(holes_.begin(), holes_.end());
  auto trim = [this] {
    while (!renderers_.empty() && !renderers_.back()) {
      renderers_.pop_back();
      cull_.pop_back();
    }
  };
  trim();
  for (size_t hole : holes_) {
    if (hole >= renderers_.size()) break;
    MeshRenderer* last = renderers_.back();
    last->renderSlot_ = static_cast<int32_t>(hole);
    renderers_[hole] = last;
    cull_[hole] = cull_.back();
    renderers_.pop_back();
    cull_.pop_back();
    trim();
  }
  holes_.clear();
}

void RenderWorld::Add(Camera* c) { AddOnce(cameras_, c); }
void RenderWorld::Remove(Camera* c) { RemoveKeepingOrder(cameras_, c); }
void RenderWorld::Add(Light* l) { AddOnce(lights_, l); }
void RenderWorld::Remove(Light* l) { RemoveKeepingOrder(lights_, l); }
void RenderWorld::Add(ParticleSystem* p) { AddOnce(particles_, p); }
void RenderWorld::Remove(ParticleSystem* p) { RemoveKeepingOrder(particles_, p); }
void RenderWorld::Add(Occluder* o) { AddOnce(occluders_, o); }
void RenderWorld::Remove(Occluder* o) { RemoveKeepingOrder(occluders_, o); }

std::vector<Camera*> RenderWorld::CamerasInDrawOrder() const {
  std::vector<Camera*> out = cameras_;
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* RenderWorld::MainCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_)
    if (c->CompareTag("MainCamera") && (!best || c->depth > best->depth)) best = c;
  return best;
}

uint64_t RenderWorld::NextPass() { return ++passes_; }

bool RenderWorld::DrawOccluders(const Camera& camera, const Frustum& frustum) {
  if (camera.orthographic || occluders_.empty()) return false;
  occlusion_.Begin(camera.worldToCameraMatrix(), camera.projectionMatrix(), camera.nearClipPlane, camera.aspect());
  for (Occluder* o : occluders_) {
    if (!camera.CullsIn(o->gameObject().layer()) || !frustum.Touches(o->worldBounds())) continue;
    for (const Mat4& box : o->worldBoxes()) occlusion_.AddOccluder(box);
  }
  occlusion_.Finish();
  return occlusion_.active() && occlusion_.occluders() > 0;
}

const Bounds* RenderWorld::CurrentBox(CullRecord& c) {
  if (!c.renderer) return nullptr;  // left during this pass (the list closes up before the next)
  const Mesh* mesh = c.renderer->mesh.get();
  if (!mesh) return nullptr;
  const uint64_t stamp = c.transform->changeStamp(), version = mesh->version();
  if (!c.valid || c.transformStamp != stamp || c.mesh != mesh || c.meshVersion != version) {
    c.box = c.renderer->worldBounds();
    c.transformStamp = stamp;
    c.mesh = mesh;
    c.meshVersion = version;
    c.valid = true;
  }
  return &c.box;
}

void RenderWorld::ForEachVisible(const Camera& camera, const std::function<void(MeshRenderer&)>& fn,
                                 const VisibilityPass& options) {
  Frustum frustum(camera.projectionMatrix() * camera.worldToCameraMatrix());
  uint64_t pass = NextPass();
  const float viewPixels = camera.ViewHeightPixels(options.viewHeightPixels);
  const bool occludes = options.occlusion && DrawOccluders(camera, frustum);
  int occluded = 0;
  CloseUp();
  // The view volume first: most of the city is out of it, and its test needs nothing but the record.
  constexpr size_t kAhead = 8;
  const size_t count = cull_.size();
  for (size_t i = 0; i < count; i++) {
    if (i + kAhead < count) {
      __builtin_prefetch(cull_[i + kAhead].transform);
      __builtin_prefetch(cull_[i + kAhead].renderer);
    }
    const Bounds* box = CurrentBox(cull_[i]);
    if (!box || !frustum.Touches(*box)) continue;
    MeshRenderer* r = cull_[i].renderer;
    if (!camera.CullsIn(r->gameObject().layer())) continue;
    if (LODGroup* lod = r->lodGroup(); lod && !lod->Draws(*r, camera, pass, viewPixels)) continue;
    if (occludes && !occlusion_.MayBeVisible(*box)) {
      occluded++;
      if (options.hidden) options.hidden(*r);
      continue;
    }
    fn(*r);
  }
  if (options.occlusion) lastOccluded_ = occluded;
}

std::vector<MeshRenderer*> RenderWorld::VisibleRenderers(const Camera& camera, bool occlusion) {
  std::vector<MeshRenderer*> out;
  VisibilityPass pass;
  pass.occlusion = occlusion;
  ForEachVisible(
      camera, [&](MeshRenderer& r) { out.push_back(&r); }, pass);
  return out;
}

std::vector<ParticleSystem*> RenderWorld::VisibleParticles(const Camera& camera) const {
  std::vector<ParticleSystem*> out;
  for (ParticleSystem* p : particles_)
    if (p->particleCount() > 0 && camera.CullsIn(p->gameObject().layer())) out.push_back(p);
  return out;
}

void RenderWorld::SimulateParticles(float dt) {
  // A system may destroy or disable others through a collision message; step over a copy.
  std::vector<Ref<ParticleSystem>> systems(particles_.begin(), particles_.end());
  for (auto& ref : systems)
    if (ParticleSystem* p = ref.get()) p->Simulate(dt);
}

}  // namespace mech
