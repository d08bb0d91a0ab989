#include "platform/backend/sdl/gl_renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "platform/backend/sdl/gl_frame_target.h"
#include "platform/backend/sdl/gl_instance_buffer.h"
#include "platform/backend/sdl/gl_mesh_cache.h"
#include "platform/backend/sdl/gl_mesh_programs.h"
#include "platform/backend/sdl/gl_program.h"
#include "platform/backend/sdl/gl_shaders.h"
#include "platform/backend/sdl/gl_submit_throttle.h"
#include "platform/backend/sdl/gl_ui.h"
#include "platform/backend/sdl/rasteriser_cores.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/blob_shadows.h"
#include "platform/render/draw_list.h"
#include "platform/render/dynamic_resolution.h"
#include "platform/render/frame_readout.h"
#include "platform/render/lod_group.h"
#include "platform/render/nearest_lights.h"
#include "platform/render/render_world.h"

namespace mech {
namespace {
// Last in the Render phase: anything that moves things for the view has run by then.
constexpr int kRenderHookOrder = 1000;
constexpr int kMaxDirectional = gl::MeshVariant::kMaxDirectional;

// The lights of one camera pass: the strongest directional ones for everything, and the point
// lights in view, from which each draw takes its nearest few.
struct LightSet {
  int dirCount = 0;
  Vec3 dirDirection[kMaxDirectional];
  Vec3 dirColor[kMaxDirectional];
  Vec3 sunDirection{0.3f, 0.8f, 0.5f};
  Vec3 sunColor{0.0f};
};

// What every mesh program of a camera pass shares.
struct PassUniforms {
  Mat4 viewProj{1.0f};
  Vec3 cameraPos{0.0f};
  const RenderSettings* settings = nullptr;
  const LightSet* lights = nullptr;
  int fogMode = -1;
};

struct ParticleVertex {
  float position[3];
  float corner[2];
  float color[4];
};

struct ShadowVertex {
  float position[3];
  float local[2];
  float fade;
};

int FogModeIndex(const RenderSettings& s) { return s.fog ? static_cast<int>(s.fogMode) : -1; }
}  // namespace

struct GlRenderer::Impl {
  gl::Program sky, shadow, particle;
  gl::MeshPrograms meshPrograms;
  gl::MeshProgram* currentMesh = nullptr;  // the program in use, while a mesh pass runs
  GLenum batchFrontFace = 0;               // the winding the opaque batches left, 0 before the first
  uint64_t passStamp = 0;
  PassUniforms pass;
  NearestLights pointLights;
  int pointLightLimit = NearestLights::kMaxPerObject;
  std::vector<PointLightData> pointScratch;
  gl::FrameTarget viewTarget;
  DynamicResolution dynamicResolution;
  std::chrono::steady_clock::time_point lastFrameStart;
  bool framed = false;
  gl::PixelSize lastWindow;
  gl::MeshCache meshes;
  gl::SubmitThrottle throttle;
  gl::RasteriserCores rasteriserCores;
  gl::UiPainter ui;
  GLuint emptyVao = 0;
  GLuint particleVao = 0, particleVbo = 0, particleIbo = 0;
  GLuint shadowVao = 0, shadowVbo = 0;
  size_t particleIndexCapacity = 0;
  uint64_t frames = 0;
  static constexpr uint64_t kProgramIdleFrames = 30;
  gl::InstanceBuffer instances;
  DrawListBuilder drawListBuilder;
  // A camera pass worked out on the CPU before any of its GL commands: where it draws, what it
  // draws and its blob shadows. Kept from frame to frame for their storage.
  struct PreparedPass {
    Camera* camera = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    DrawList list;
    std::vector<ShadowVertex> shadows;
  };
  std::vector<PreparedPass> passes;
  size_t passCount = 0;
  DrawListOptions drawListOptions;
  bool budgetFill = false;
  ParticleBudget particleBudget;
  ShadowBudget shadowBudget;
  std::vector<float> radii, scales;
  std::vector<BlobShadow> blobs;
  // The looks whose variants are built, for the pass's lights and fog; the world's renderers then.
  uint32_t warmedLooks = 0;
  uint32_t warmedLightsAndFog = ~0u;
  uint64_t lightsSince = 0;  // the frame from which the pass's lights and fog have been these
  size_t warmedRendererCount = 0;

  ~Impl() {
    GLuint vaos[] = {emptyVao, particleVao, shadowVao};
    glDeleteVertexArrays(3, vaos);
    GLuint buffers[] = {particleVbo, particleIbo, shadowVbo};
    glDeleteBuffers(3, buffers);
  }

  bool Init() {
    // A plain instanced variant is built now, so a broken source fails the attach, not a frame. Nearly
    // every draw is instanced (a lone mesh is a batch of one): a variant no draw takes would hold
    // its compiled form, a megabyte or so on a CPU rasteriser, for the whole run.
    bool ok = meshPrograms.Get(gl::MeshVariant::For(Material{}, 1, 0, 0, /*instanced=*/true)) != nullptr &&
              sky.Build("sky", gl::shaders::kSkyVertex, gl::shaders::kSkyFragment) &&
              shadow.Build("shadow", gl::shaders::kShadowVertex, gl::shaders::kShadowFragment) &&
              particle.Build("particle", gl::shaders::kParticleVertex.c_str(), gl::shaders::kParticleFragment) &&
              ui.Init();
    if (!ok) return false;
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glGenBuffers(1, &particleIbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
    glGenVertexArrays(1, &shadowVao);
    glGenBuffers(1, &shadowVbo);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex),
                          reinterpret_cast<void*>(offsetof(ShadowVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex),
                          reinterpret_cast<void*>(offsetof(ShadowVertex, local)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex),
                          reinterpret_cast<void*>(offsetof(ShadowVertex, fade)));
    glBindVertexArray(0);
    return true;
  }

  // The two strongest directional lights, by a plain pass (there are only ever a few); ties keep
  // the one enabled first.
  static LightSet GatherDirectional(const RenderWorld& world) {
    LightSet set;
    const Light* best[kMaxDirectional] = {};
    float bestStrength[kMaxDirectional] = {};
    for (const Light* l : world.lights()) {
      if (l->type != LightType::Directional) continue;
      float strength = l->intensity * glm::dot(l->color, Vec3(0.3f, 0.59f, 0.11f));
      for (int k = 0; k < kMaxDirectional; k++) {
        if (best[k] && strength <= bestStrength[k]) continue;
        for (int j = kMaxDirectional - 1; j > k; j--) {
          best[j] = best[j - 1];
          bestStrength[j] = bestStrength[j - 1];
        }
        best[k] = l;
        bestStrength[k] = strength;
        break;
      }
    }
    for (const Light* l : best) {
      if (!l) break;
      Vec3 toLight = -glm::normalize(l->transform().forward());
      set.dirDirection[set.dirCount] = toLight;
      set.dirColor[set.dirCount] = l->color * l->intensity;
      if (set.dirCount == 0) {
        set.sunDirection = toLight;
        set.sunColor = l->color * std::min(l->intensity, 1.5f);
      }
      set.dirCount++;
    }
    return set;
  }

  void GatherPointLights(const RenderWorld& world, const Vec3& cameraPos, const Mat4& viewProj) {
    pointScratch.clear();
    for (const Light* l : world.lights())
      if (l->type == LightType::Point)
        pointScratch.push_back({l->transform().position(), l->range, l->color * l->intensity});
    pointLights.BeginFrame(pointScratch, cameraPos, &viewProj);
  }

  void DrawSky(const Mat4& viewProj, const RenderSettings& s, const LightSet& lights) {
    sky.Use();
    sky.Set("uInvViewProj", glm::inverse(viewProj));
    sky.Set("uTop", s.skyTopColor);
    sky.Set("uHorizon", s.skyHorizonColor);
    sky.Set("uGround", s.skyGroundColor);
    sky.Set("uSunDirection", lights.sunDirection);
    sky.Set("uSunColor", lights.sunColor);
    // Depth-tested at the far end: only the pixels no mesh covered pay for the sky.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
  }

  // Makes the variant current, giving it this pass's shared uniforms the first time it is used in it.
  gl::MeshProgram* UseMeshVariant(const gl::MeshVariant& v) {
    gl::MeshProgram* p = meshPrograms.Get(v);
    if (!p) return nullptr;
    p->lastUsedFrame = frames;
    if (p != currentMesh) {
      p->program.Use();
      currentMesh = p;
    }
    if (p->passStamp == passStamp) return p;
    p->passStamp = passStamp;
    gl::Program& g = p->program;
    const RenderSettings& s = *pass.settings;
    g.Set("uViewProj", pass.viewProj);
    g.Set("uCameraPos", pass.cameraPos);
    g.Set("uSkyColor", s.skyTopColor * 0.5f + s.skyHorizonColor * 0.5f);
    g.Set("uGroundColor", s.skyGroundColor);
    g.Set("uAmbient", s.ambientLight);
    g.SetArray("uDirDirection", pass.lights->dirDirection, v.directionalLights);
    g.SetArray("uDirColor", pass.lights->dirColor, v.directionalLights);
    if (v.fogMode >= 0) {
      g.Set("uFogColor", s.fogColor);
      g.Set("uFogParams", Vec3(s.fogStartDistance, s.fogEndDistance, s.fogDensity));
    }
    if (v.instanced) {
      // Colour and pattern scale come with each instance; the uniforms stay at one.
      glUniform4f(p->color, 1.0f, 1.0f, 1.0f, 1.0f);
      if (p->texScale >= 0) glUniform1f(p->texScale, 1.0f);
      p->heldEmission = Vec3(-1.0f);
      p->heldLights.fill(-1);
    }
    return p;
  }

  void BeginMeshPass(const Mat4& viewProj, const Vec3& cameraPos, const RenderSettings& s, const LightSet& lights) {
    pass = PassUniforms{viewProj, cameraPos, &s, &lights, FogModeIndex(s)};
    passStamp++;
    currentMesh = nullptr;
  }

  static void SetMaterial(const gl::MeshProgram& p, const Material& m) {
    glUniform4fv(p.color, 1, glm::value_ptr(m.color));
    glUniform3fv(p.emission, 1, glm::value_ptr(m.emission));
    if (p.variant.pattern == ProceduralTexture::None) return;
    glUniform4fv(p.texA, 1, glm::value_ptr(m.textureColorA));
    glUniform4fv(p.texB, 1, glm::value_ptr(m.textureColorB));
    glUniform1f(p.texScale, m.textureScale);
  }

  // The picked lights, then dark ones up to the variant's count (it rounds the count up).
  void SetPointLights(const gl::MeshProgram& p, const NearestLights::Pick& pick) {
    const int slots = std::min(p.variant.pointLights, gl::MeshVariant::kMaxPoint);
    if (slots == 0) return;
    Vec4 posRange[gl::MeshVariant::kMaxPoint];
    Vec3 color[gl::MeshVariant::kMaxPoint];
    for (int i = 0; i < slots; i++) {
      if (i < pick.count) {
        const PointLightData& l = pointLights.candidates()[static_cast<size_t>(pick.index[i])];
        posRange[i] = Vec4(l.position, 1.0f / std::max(l.range, 1e-4f));
        color[i] = l.color;
      } else {
        posRange[i] = Vec4(0.0f);
        color[i] = Vec3(0.0f);
      }
    }
    glUniform4fv(p.pointPosInvRange, slots, glm::value_ptr(posRange[0]));
    glUniform3fv(p.pointColor, slots, glm::value_ptr(color[0]));
  }

  void DrawOne(const DrawItem& d, RenderStats& stats) {
    MeshRenderer& r = *d.renderer;
    NearestLights::Pick pick =
        d.material->unlit ? NearestLights::Pick{} : pointLights.For(r.worldBounds(), pointLightLimit);
    gl::MeshProgram* p =
        UseMeshVariant(gl::MeshVariant::For(*d.material, pass.lights->dirCount, pick.count, pass.fogMode));
    if (!p) return;
    const Mat4 model = r.transform().localToWorldMatrix();
    glm::mat3 linear(model);
    // A mirrored part turns its triangles around on screen.
    glFrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
    glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(model));
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    const Vec3 scale = r.transform().lossyScale();
    glUniform3fv(p->objectScale, 1, glm::value_ptr(scale));
    SetMaterial(*p, *d.material);
    SetPointLights(*p, pick);
    meshes.Bind(r.mesh);
    SubMesh sm = r.mesh->GetSubMesh(d.subMesh);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(sm.firstIndex) * sizeof(uint32_t)));
    stats.drawCalls++;
    stats.triangles += sm.indexCount / 3;
    throttle.Submitted(sm.indexCount / 3);
  }

  // A batch's own state: its handedness, its glow and its lamps, each set only where it differs
  // from what the last batch left (the pattern's colours and scale come with each instance).
  void SetBatchState(gl::MeshProgram& p, const DrawBatch& b, const NearestLights::Pick& pick) {
    const GLenum front = b.mirrored ? GL_CCW : GL_CW;
    if (front != batchFrontFace) {
      glFrontFace(front);
      batchFrontFace = front;
    }
    if (b.material->emission != p.heldEmission) {
      glUniform3fv(p.emission, 1, glm::value_ptr(b.material->emission));
      p.heldEmission = b.material->emission;
    }
    std::array<int, 5> lights{pick.count, -1, -1, -1, -1};
    for (int i = 0; i < pick.count && i < 4; i++) lights[static_cast<size_t>(i) + 1] = pick.index[i];
    if (lights != p.heldLights) {
      SetPointLights(p, pick);
      p.heldLights = lights;
    }
  }

  // One instanced call for a batch, lit by the point lights nearest its box; its instances'
  // values are in the pass's instance buffer.
  void DrawInstanced(const DrawBatch& b, RenderStats& stats) {
    MeshRenderer& r = *b.renderer;
    NearestLights::Pick pick = b.material->unlit ? NearestLights::Pick{} : pointLights.For(b.bounds, pointLightLimit);
    const bool far = gl::MeshVariant::IsFar(b.nearestDistance);
    gl::MeshProgram* p = UseMeshVariant(
        gl::MeshVariant::For(*b.material, pass.lights->dirCount, pick.count, pass.fogMode, /*instanced=*/true, far));
    if (!p) return;
    p->drawn = true;
    SetBatchState(*p, b, pick);
    gl::GpuMesh& gpu = meshes.Bind(r.mesh);
    SubMesh sm = r.mesh->GetSubMesh(b.subMesh);
    // Under the submit throttle a large batch goes in pieces, so that one call never queues more
    // than the throttle's batch.
    const uint32_t triangles = std::max(1u, sm.indexCount / 3);
    const uint32_t piece =
        throttle.enabled() ? std::max(1u, gl::SubmitThrottle::kTrianglesPerBatch / triangles) : b.instanceCount;
    for (uint32_t done = 0; done < b.instanceCount; done += piece) {
      const uint32_t count = std::min(piece, b.instanceCount - done);
      instances.Draw(gpu, static_cast<int>(sm.indexCount), sm.firstIndex * sizeof(uint32_t), b.firstInstance + done,
                     count);
      throttle.Submitted(triangles * count);
    }
    stats.drawCalls++;
    stats.instancesDrawn += static_cast<int>(b.instanceCount);
    stats.triangles += static_cast<int64_t>(sm.indexCount / 3) * b.instanceCount;
  }

  // The opaque batches near to far, for the depth test to throw away what they hide.
  void DrawOpaque(const RenderWorld& world, const DrawList& list, RenderStats& stats) {
    if (list.opaque.empty()) return;
    batchFrontFace = 0;  // whatever the last pass left
    instances.Upload(list.instances);
    WarmVariants(world);
    for (const DrawBatch& b : list.opaque) DrawInstanced(b, stats);
  }

  // The driver compiles a program for good only at its first draw, a hitch of tens of milliseconds
  // on a CPU rasteriser. So the first time a look (a pattern, lit or not) appears anywhere in the
  // world, in view or not, every instanced variant it can ask for (near or far, with or without
  // point lights) is built and drawn once with the scissor letting nothing through: a level's
  // variants are compiled behind its loading screen instead of on first sight in play. Runs in the
  // opaque pass (its state is part of what the driver compiles), after the instances' upload.
  void WarmVariants(const RenderWorld& world) {
    const uint32_t lightsAndFog = static_cast<uint32_t>(pass.lights->dirCount) << 8 | (pass.fogMode + 1);
    if (lightsAndFog != warmedLightsAndFog) {
      warmedLooks = 0;  // another level's lights: all to build again
      // The last scene's own variants go before this one's are compiled, so that the two sets
      // are never held at once. A scene that switches its lights back and forth keeps them (its
      // idle ones go with the periodic sweep).
      if (warmedLightsAndFog != ~0u && frames - lightsSince >= kProgramIdleFrames &&
          meshPrograms.ReleaseIdle(frames, pass.lights->dirCount, pass.fogMode) != 0)
        currentMesh = nullptr;
      lightsSince = frames;
    }
    warmedLightsAndFog = lightsAndFog;
    if (world.renderers().size() == warmedRendererCount && warmedLooks != 0) return;
    warmedRendererCount = world.renderers().size();
    bool scissored = false;
    for (MeshRenderer* r : world.renderers()) {
      if (!r->mesh) continue;
      for (int i = 0, n = r->mesh->subMeshCount(); i < n; i++) {
        const Material* m = r->MaterialFor(i);
        if (!m || m->transparent) continue;
        const uint32_t look = 1u << (static_cast<uint32_t>(m->texture) * 2 + (m->unlit ? 1 : 0));
        if (warmedLooks & look) continue;
        warmedLooks |= look;
        for (const gl::MeshVariant& v : InstancedVariants(*m, pass.lights->dirCount, pass.fogMode)) {
          gl::MeshProgram* p = UseMeshVariant(v);
          if (!p || p->drawn) continue;  // built beforehand is not enough: the driver compiles at the first draw
          p->drawn = true;
          if (!scissored) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 0, 0);
            scissored = true;
          }
          gl::GpuMesh& gpu = meshes.Bind(r->mesh);
          const SubMesh sm = r->mesh->GetSubMesh(i);
          instances.Draw(gpu, static_cast<int>(sm.indexCount), sm.firstIndex * sizeof(uint32_t), 0, 1);
        }
      }
    }
    if (scissored) glDisable(GL_SCISSOR_TEST);
  }

  // Every instanced variant a surface can ask for under these lights and fog: near or far, with
  // each number of point lights a draw may take.
  std::vector<gl::MeshVariant> InstancedVariants(const Material& m, int directionalLights, int fogMode) const {
    std::vector<gl::MeshVariant> out;
    for (bool far : {false, true})
      for (int points = 0; points <= pointLightLimit; points++) {
        const auto v = gl::MeshVariant::For(m, directionalLights, points, fogMode, /*instanced=*/true, far);
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
      }
    return out;
  }

  // Builds the programs of every lit pattern's instanced variants for these lights and fog.
  void BuildLitVariants(int directionalLights, int fogMode) {
    for (int pattern = 0; pattern <= static_cast<int>(ProceduralTexture::Windows); pattern++) {
      Material m;
      m.texture = static_cast<ProceduralTexture>(pattern);
      for (const gl::MeshVariant& v : InstancedVariants(m, directionalLights, fogMode))
        if (gl::MeshProgram* p = meshPrograms.Get(v)) p->pinned = true;
    }
  }

  // The variants other lights and fog asked for, idle for a while, go: kept, they would hold their
  // compiled form for the rest of the run.
  void ReleaseIdlePrograms() {
    if (warmedLightsAndFog == ~0u || frames < kProgramIdleFrames) return;
    const int directionalLights = static_cast<int>(warmedLightsAndFog >> 8);
    const int fogMode = static_cast<int>(warmedLightsAndFog & 0xffu) - 1;
    if (meshPrograms.ReleaseIdle(frames - kProgramIdleFrames, directionalLights, fogMode) != 0) currentMesh = nullptr;
  }

  // The blobs of the pass (blob_shadows.h), as the quads the shadow program draws.
  void GatherShadows(const Engine& engine, const Camera& cam, float viewHeight, const DrawList& list,
                     const RenderSettings& s, std::vector<ShadowVertex>& quads) {
    quads.clear();
    GatherBlobShadows(engine, cam, viewHeight, list, s, budgetFill ? &shadowBudget : nullptr, blobs);
    for (const BlobShadow& b : blobs) {
      const Vec3 c = b.center;
      const Vec2 half = b.half;
      const float y = c.y, fade = b.fade;
      ShadowVertex v[4] = {{{c.x - half.x, y, c.z - half.y}, {-1, -1}, fade},
                           {{c.x + half.x, y, c.z - half.y}, {1, -1}, fade},
                           {{c.x + half.x, y, c.z + half.y}, {1, 1}, fade},
                           {{c.x - half.x, y, c.z + half.y}, {-1, 1}, fade}};
      for (int k : {0, 1, 2, 0, 2, 3}) quads.push_back(v[k]);
    }
  }

  void DrawShadows(const std::vector<ShadowVertex>& quads, const Mat4& viewProj, const RenderSettings& s,
                   RenderStats& stats) {
    if (quads.empty()) return;
    shadow.Use();
    shadow.Set("uViewProj", viewProj);
    shadow.Set("uStrength", s.shadowStrength);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(ShadowVertex)), quads.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -2.0f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    stats.drawCalls++;
    stats.triangles += static_cast<int64_t>(quads.size() / 3);
  }

  void DrawParticles(const std::vector<ParticleSystem*>& systems, const Camera& cam, float viewWidth, float viewHeight,
                     const Mat4& viewProj, const RenderSettings& s, RenderStats& stats) {
    if (systems.empty()) return;
    Vec3 camPos = cam.transform().position();
    Vec3 right = cam.transform().right(), up = cam.transform().up(), fwd = cam.transform().forward();
    struct Item {
      const ParticleSystem* system;
      const Particle* particle;
      Vec3 position;
      float depth;
      float sizeScale = 1.0f;
    };
    std::vector<Item> blended, additive;
    for (const ParticleSystem* ps : systems)
      for (const Particle& p : ps->particles()) {
        Vec3 w = ps->ParticleWorldPosition(p);
        float depth = glm::dot(w - camPos, fwd);
        if (depth < cam.nearClipPlane) continue;
        (ps->additive ? additive : blended).push_back({ps, &p, w, depth});
      }
    if (budgetFill) {
      // The blended and the additive quads share the one budget of pixels.
      radii.clear();
      for (const std::vector<Item>* list : {&blended, &additive})
        for (const Item& it : *list)
          radii.push_back(
              ParticlePixelRadius(it.system->ParticleSize(*it.particle) * 0.5f, it.depth, viewHeight, cam.fieldOfView));
      scales.resize(radii.size());
      FitParticlesToBudget(radii, viewWidth, viewHeight, particleBudget, scales);
      size_t k = 0;
      for (std::vector<Item>* list : {&blended, &additive}) {
        for (Item& it : *list) it.sizeScale = scales[k++];
        std::erase_if(*list, [](const Item& it) { return it.sizeScale <= 0.0f; });
      }
    }
    std::sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    particle.Use();
    particle.Set("uViewProj", viewProj);
    particle.Set("uCameraPos", camPos);
    particle.Set("uFogMode", FogModeIndex(s));
    particle.Set("uFogParams", Vec3(s.fogStartDistance, s.fogEndDistance, s.fogDensity));
    glBindVertexArray(particleVao);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    auto drawBatch = [&](const std::vector<Item>& items, bool add) {
      if (items.empty()) return;
      std::vector<ParticleVertex> verts;
      verts.reserve(items.size() * 4);
      static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const Item& it : items) {
        float half = it.system->ParticleSize(*it.particle) * 0.5f * it.sizeScale;
        Vec4 c = it.system->ParticleColor(*it.particle);
        for (const auto& k : kCorners) {
          Vec3 p = it.position + (right * k[0] + up * k[1]) * half;
          verts.push_back({{p.x, p.y, p.z}, {k[0], k[1]}, {c.r, c.g, c.b, c.a}});
        }
      }
      size_t quads = items.size();
      if (particleIndexCapacity < quads) {
        std::vector<uint32_t> idx;
        idx.reserve(quads * 6);
        for (uint32_t q = 0; q < quads; q++)
          for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        particleIndexCapacity = quads;
      }
      glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(ParticleVertex)), verts.data(),
                   GL_STREAM_DRAW);
      if (add)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
      stats.drawCalls++;
      stats.particlesDrawn += static_cast<int>(quads);
      stats.triangles += static_cast<int64_t>(quads) * 2;
    };
    drawBatch(blended, false);
    drawBatch(additive, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
  }

  // The camera's viewport in the pixels of a view drawn at `scale` of the window's size.
  static Vec4 ScaledPixelRect(const Camera& cam, const Vec2& scale) {
    Vec4 r = cam.pixelRect();
    return {std::round(r.x * scale.x), std::round(r.y * scale.y), std::round(r.z * scale.x), std::round(r.w * scale.y)};
  }

  // Everything of a camera pass that needs no GL: its viewport, draw list and blob shadows. On a
  // CPU rasteriser this runs while the driver's threads still fill the last frame.
  void PrepareCameras(RenderWorld& world, int fbW, int fbH, const Vec2& viewScale) {
    passCount = 0;
    for (Camera* cam : world.CamerasInDrawOrder()) {
      Vec4 r = ScaledPixelRect(*cam, viewScale);
      int x = std::clamp(static_cast<int>(r.x), 0, fbW), y = std::clamp(static_cast<int>(r.y), 0, fbH);
      int w = std::clamp(static_cast<int>(r.z), 0, fbW - x), h = std::clamp(static_cast<int>(r.w), 0, fbH - y);
      if (w <= 0 || h <= 0) continue;
      if (passes.size() <= passCount) passes.emplace_back();
      PreparedPass& pass = passes[passCount++];
      pass.camera = cam;
      pass.x = x;
      pass.y = y;
      pass.width = w;
      pass.height = h;
      drawListOptions.viewHeightPixels = static_cast<float>(h);  // the levels of detail go by the target's pixels
      drawListBuilder.Build(world, *cam, drawListOptions, pass.list);
      GatherShadows(world.engine(), *cam, static_cast<float>(h), pass.list, world.settings(), pass.shadows);
    }
  }

  void DrawCamera(RenderWorld& world, const PreparedPass& prepared, RenderStats& stats) {
    Camera& cam = *prepared.camera;
    const int x = prepared.x, y = prepared.y, w = prepared.width, h = prepared.height;
    stats.cameras++;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    const RenderSettings& s = world.settings();
    Mat4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    Vec3 camPos = cam.transform().position();
    LightSet lights = GatherDirectional(world);
    GatherPointLights(world, camPos, viewProj);
    switch (cam.clearFlags) {
      case CameraClearFlags::Skybox:
        glClear(GL_DEPTH_BUFFER_BIT);  // the sky is drawn after the opaque meshes, where they left gaps
        break;
      case CameraClearFlags::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Nothing:
        break;
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    const DrawList& list = prepared.list;
    stats.meshesDrawn += static_cast<int>(list.visible.size());
    BeginMeshPass(viewProj, camPos, s, lights);
    DrawOpaque(world, list, stats);
    glFrontFace(GL_CW);
    if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky(viewProj, s, lights);
    DrawShadows(prepared.shadows, viewProj, s, stats);
    if (!list.transparent.empty()) {
      currentMesh = nullptr;  // the sky and the shadows used their own programs
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      for (const DrawItem& d : list.transparent) DrawOne(d, stats);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
      glFrontFace(GL_CW);
    }
    DrawParticles(world.VisibleParticles(cam), cam, static_cast<float>(w), static_cast<float>(h), viewProj, s, stats);
  }
};

GlRenderer::GlRenderer(Engine& engine) : engine_(engine) {}

GlRenderer::~GlRenderer() { Detach(); }

bool GlRenderer::Attach(SdlWindow& window) {
  if (window_) return true;
  impl_ = std::make_unique<Impl>();
  if (!impl_->Init()) {
    impl_.reset();
    return false;
  }
  window_ = &window;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  rendererName_ = name ? name : "unknown";
  // The machine's default, unless something chose a quality before the window opened.
  RenderQuality& quality = engine_.System<RenderWorld>().quality();
  engine_.System<RenderWorld>().machineDefaultQuality() = RenderQuality::DefaultFor(rendererName_);
  if (quality == RenderQuality{} && RenderQuality::IsSoftwareRasteriser(rendererName_)) {
    quality = RenderQuality::DefaultFor(rendererName_);
    Log::Info("render: " + rendererName_ + " draws on the CPU; dynamic resolution on by default");
  }
  if (RenderQuality::IsSoftwareRasteriser(rendererName_)) KeepDriverBuffersMapped();
  impl_->throttle.SetEnabled(RenderQuality::IsSoftwareRasteriser(rendererName_));
  if (RenderQuality::IsSoftwareRasteriser(rendererName_)) SetPlacesRasteriserThreads(true);
  hook_ = engine_.AddHook(Phase::Render, kRenderHookOrder, [this] { RenderFrame(); });
  return true;
}

void GlRenderer::PrepareLitPrograms(int directionalLights, std::optional<FogMode> fog) {
  if (!impl_) return;
  impl_->pointLightLimit = pointLightsPerDraw;
  impl_->BuildLitVariants(directionalLights, fog ? static_cast<int>(*fog) : -1);
}

void GlRenderer::Detach() {
  if (!window_) return;
  engine_.RemoveHook(hook_);
  hook_ = 0;
  window_ = nullptr;
  framePending_ = false;
  impl_->rasteriserCores.Release();
  // Once the window's context is gone its GL objects went with it, and a GL call now would land
  // nowhere: the CPU side is then left to the process exit.
  if (SDL_GL_GetCurrentContext())
    impl_.reset();
  else
    (void)impl_.release();
}

// Mesa's CPU rasteriser allocates its vertex buffers afresh for many draws, each of them above
// glibc's adaptive mmap threshold: every frame then maps, faults in page by page and unmaps a few
// megabytes on the main thread (a fifth of its time in the frame benchmark). Serving blocks up to
// 8 MB from the heap, and keeping up to 32 MB of freed heap instead of handing it back at once,
// lets those buffers be reused.
void GlRenderer::KeepDriverBuffersMapped() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 8 << 20);
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

void GlRenderer::SetPlacesRasteriserThreads(bool on) {
  if (!impl_ || !RenderQuality::IsSoftwareRasteriser(rendererName_)) return;
  std::string report = "the rasteriser's threads run where the system puts them";
  impl_->rasteriserCores.Release();
  if (on) impl_->rasteriserCores.Arrange(&report);
  impl_->throttle.SetRasteriserCores(&impl_->rasteriserCores);
  Log::Info("render: " + report);
}

bool GlRenderer::placesRasteriserThreads() const { return impl_ && impl_->rasteriserCores.arranged(); }

std::string GlRenderer::BenchDescription() const {
  const RenderQuality& q = engine_.System<RenderWorld>().quality();
  char text[160];
  if (q.dynamicResolution)
    std::snprintf(text, sizeof text, ", dynamic resolution to %.1f ms between %.2f and %.2f (last scale %.2f)",
                  q.targetFrameMs, DynamicResolution::Floor(q), DynamicResolution::Ceiling(q), viewScale_);
  else
    std::snprintf(text, sizeof text, ", render scale %.2f", DynamicResolution::Ceiling(q));
  std::string out = rendererName_ + text;
  std::snprintf(
      text, sizeof text, ", last frame %d draw calls, %d meshes (%d in instanced batches), %zu shader variants",
      stats_.drawCalls, stats_.meshesDrawn, stats_.instancesDrawn, impl_ ? impl_->meshPrograms.size() : size_t{0});
  out += text;
  std::snprintf(text, sizeof text, ", %d particles, fill budget %s, base instance %s", stats_.particlesDrawn,
                fillBudgetActive() ? "on" : "off", drewWithBaseInstance() ? "on" : "off");
  out += text;
  return out + (placesRasteriserThreads() ? ", rasteriser cores placed" : "");
}

bool GlRenderer::drewWithBaseInstance() const { return impl_ && impl_->instances.usesBaseInstance(); }

float GlRenderer::NextViewScale(int windowWidth, int windowHeight) {
  Impl& im = *impl_;
  const RenderQuality& q = engine_.System<RenderWorld>().quality();
  auto now = std::chrono::steady_clock::now();
  gl::PixelSize window{windowWidth, windowHeight};
  if (window != im.lastWindow) im.dynamicResolution.Reset();  // a resized frame says nothing of the next
  im.lastWindow = window;
  double frameMs = im.framed ? std::chrono::duration<double, std::milli>(now - im.lastFrameStart).count() : -1.0;
  im.lastFrameStart = now;
  im.framed = true;
  return im.dynamicResolution.Update(frameMs, q);
}

void GlRenderer::RenderFrame() {
  if (!window_ || !impl_) return;
  stats_ = RenderStats{};
  int w = window_->drawableWidth(), h = window_->drawableHeight();
  viewScale_ = NextViewScale(w, h);
  const gl::PixelSize window{w, h};
  gl::PixelSize view = gl::ScaledViewSize(w, h, viewScale_);
  const RenderQuality& q = engine_.System<RenderWorld>().quality();
  RenderWorld& world = engine_.System<RenderWorld>();
  impl_->drawListOptions = drawList;
  impl_->instances.UseBaseInstance(baseInstance);
  impl_->drawListOptions.perVertexFrom = gl::MeshVariant::kVertexLightingDistance;
  impl_->budgetFill = fillBudgetActive();
  impl_->pointLightLimit = pointLightsPerDraw;
  impl_->particleBudget = fillBudget.particles;
  impl_->shadowBudget = fillBudget.shadows;
  // Below the window's resolution the 3D view goes through the offscreen target, sized for the
  // largest view the quality allows.
  const gl::PixelSize largest = gl::ScaledViewSize(w, h, DynamicResolution::Ceiling(q));
  const bool offscreen = view != window && impl_->viewTarget.Reserve(largest);
  if (!offscreen) view = window;
  const Vec2 viewScale(static_cast<float>(view.width) / static_cast<float>(std::max(w, 1)),
                       static_cast<float>(view.height) / static_cast<float>(std::max(h, 1)));
  impl_->PrepareCameras(world, view.width, view.height, viewScale);
  // The last frame is shown as late as its drawing allows: a 3D view drawn offscreen goes to the
  // driver first, so its threads start on it while they finish the last frame; only the stretch
  // and the UI need the window's back buffer.
  if (!offscreen) PresentPending();
  if (offscreen) impl_->viewTarget.Bind(largest);
  glViewport(0, 0, view.width, view.height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (size_t i = 0; i < impl_->passCount; i++) impl_->DrawCamera(world, impl_->passes[i], stats_);
  if (offscreen) {
    PresentPending();
    StretchView(view, window);
  }
  glViewport(0, 0, w, h);
  FrameReadout::CountTriangles(stats_.triangles);
  impl_->ui.Paint(engine_, w, h);
  stats_.uiVertices = impl_->ui.lastVertexCount();
  impl_->throttle.FrameDone();
  if (presentsLate_) {
    glFlush();  // the driver starts on this frame now; the next RenderFrame shows it
    framePending_ = true;
  }
  if (++impl_->frames % 600 == 0) impl_->meshes.Sweep();
  if (impl_->frames % Impl::kProgramIdleFrames == 0) impl_->ReleaseIdlePrograms();
}

void GlRenderer::StretchView(gl::PixelSize view, gl::PixelSize window) {
  impl_->viewTarget.Resolve(view, window);
  // The rasteriser stretches while the main thread lays out and submits the UI, instead of sitting
  // idle until the frame's end.
  if (presentsLate_) glFlush();
}

void GlRenderer::PresentPending() {
  if (presentsLate_ && framePending_) {
    gl::RasteriserCores::Wait wait(&impl_->rasteriserCores);  // the swap waits for everything queued
    window_->Present();
  }
  framePending_ = false;
}

}  // namespace mech
