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
#include "platform/render/particle_system.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_settings.h"

namespace mech {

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

  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }  // in the order enabled
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

  std::vector<Camera*> CamerasInDrawOrder() const;
  Camera* MainCamera() const;
  // The renderers a camera draws: its culling mask takes the object's layer, the renderer's
  // level-of-detail group (if any) draws it at this distance, and its world box touches the view
  // volume. Each call is a new camera pass for the groups' memo.
  std::vector<MeshRenderer*> VisibleRenderers(const Camera& camera);
  void ForEachVisible(const Camera& camera, const std::function<void(MeshRenderer&)>& fn);
  uint64_t NextPass();
  std::vector<ParticleSystem*> VisibleParticles(const Camera& camera) const;

  Engine& engine() const { return engine_; }
  RenderSettings& settings() { return settings_; }
  RenderQuality& quality() { return quality_; }
  RenderQuality& machineDefaultQuality() { return machineDefaultQuality_; }
  void OnSceneLoaded(int) override { settings_ = RenderSettings{}; }

  void SimulateParticles(float dt);

 private:
  Engine& engine_;
  int hook_ = 0;
  uint64_t passes_ = 0;
  RenderSettings settings_;
  RenderQuality quality_;
  RenderQuality machineDefaultQuality_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
};

}  // namespace mech
