#pragma once
// The render world: which renderers, cameras, lights and particle systems are active and enabled
// (each registers itself in OnEnable and leaves in OnDisable), the scene's render settings, and
// the particle step after Update. It draws nothing; a backend reads it and draws.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/occlusion_buffer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_settings.h"

namespace mech {

class Occluder;
struct Frustum;

// How one camera pass picks what it draws, beyond the layers and the view volume.
struct VisibilityPass {
  bool occlusion = false;  // leave out what the occluders hide
  // The height in pixels of the target the view is drawn into (a render scale below 1 makes it
  // smaller than the window), for the levels of detail; 0: the camera's viewport on the Screen.
  float viewHeightPixels = 0.0f;
  std::function<void(MeshRenderer&)> hidden;  // hears of each renderer the occluders left out
};

class RenderWorld : public EngineSystem {
 public:
  explicit RenderWorld(Engine& engine);
  ~RenderWorld() override;

  void Add(MeshRenderer* r);
  void Remove(MeshRenderer* r);
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(Light* l);
  void Remove(Light* l);
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);
  void Add(Occluder* o);
  void Remove(Occluder* o);

  // In no order to rely on: a renderer that leaves gives its place to the last one.
  const std::vector<MeshRenderer*>& renderers() const {
    CloseUp();
    return renderers_;
  }
  const std::vector<Camera*>& cameras() const { return cameras_; }  // in the order enabled
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
  const std::vector<Occluder*>& occluders() const { return occluders_; }

  std::vector<Camera*> CamerasInDrawOrder() const;
  Camera* MainCamera() const;
  // The renderers a camera draws: its culling mask takes the object's layer, the renderer's
  // level-of-detail group (if any) draws it at this distance, and its world box touches the view
  // volume. Each call is a new camera pass for the groups' memo. With `occlusion`, a renderer wholly
  // behind the occluders this camera draws (see occluder.h) is left out too.
  std::vector<MeshRenderer*> VisibleRenderers(const Camera& camera, bool occlusion = false);
  void ForEachVisible(const Camera& camera, const std::function<void(MeshRenderer&)>& fn,
                      const VisibilityPass& pass = {});
  // Of the last pass with occlusion: the renderers it left out, and its buffer.
  int lastOccluded() const { return lastOccluded_; }
  const OcclusionBuffer& occlusionBuffer() const { return occlusion_; }
  uint64_t NextPass();
  std::vector<ParticleSystem*> VisibleParticles(const Camera& camera) const;

  Engine& engine() const { return engine_; }
  RenderSettings& settings() { return settings_; }
  RenderQuality& quality() { return quality_; }
  RenderQuality& machineDefaultQuality() { return machineDefaultQuality_; }
  void OnSceneLoaded(int) override { settings_ = RenderSettings{}; }

  void SimulateParticles(float dt);
  // A seed for a particle system with none of its own, in the order they first draw one. Kept per
  // engine, so that a run of one seed makes the same smoke and sparks (and the same hits of
  // particle bullets) however many engines the process had before, as tests have.
  uint32_t NextParticleSeed() { return particleSeeds_ += 0x6D2B79F5u; }

 private:
  // Draws this camera's occluders into the occlusion buffer; false when it has nothing to test.
  bool DrawOccluders(const Camera& camera, const Frustum& frustum);
  bool Lists(const MeshRenderer* r) const;
  // Fills the places leavers left empty with the last renderers listed.
  void CloseUp() const;
  Engine& engine_;
  int hook_ = 0;
  uint64_t passes_ = 0;
  RenderSettings settings_;
  RenderQuality quality_;
  RenderQuality machineDefaultQuality_;
  // Closed up lazily (see Remove), hence mutable.
  mutable std::vector<MeshRenderer*> renderers_;
  mutable std::vector<size_t> holes_;  // the places leavers left empty since the last close-up
  // Beside each renderer, in the same order: what culling needs of it, side by side, so that a
  // pass over ten thousand still renderers reads one record and two words elsewhere for each (its
  // transform's change stamp and its mesh) instead of chasing the renderer, its object, transform
  // and level-of-detail group. The box is taken again whenever the stamp, the mesh or its version
  // moved on.
  struct CullRecord {
    MeshRenderer* renderer = nullptr;
    const Transform* transform = nullptr;
    const Mesh* mesh = nullptr;
    uint64_t transformStamp = 0;
    uint64_t meshVersion = 0;
    Bounds box;
    bool valid = false;
  };
  mutable std::vector<CullRecord> cull_;
  // The record's box, brought up to date; null when the renderer has no mesh.
  static const Bounds* CurrentBox(CullRecord& c);
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Occluder*> occluders_;
  OcclusionBuffer occlusion_;
  int lastOccluded_ = 0;
  uint32_t particleSeeds_ = 0x9E3779B9u;
};

}  // namespace mech
