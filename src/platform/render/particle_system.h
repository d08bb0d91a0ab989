#pragma once
// Simple particle effects: emission over time and in bursts from a cone or a sphere, gravity,
// colour and size over the lifetime, camera-facing billboards, optional collision with the
// physics world. The render world steps every playing system after Update, on game time.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech {

enum class ParticleShape { Cone, Sphere };
enum class ParticleSpace { Local, World };

struct Particle {
  Vec3 position{0.0f};  // in the simulation space
  Vec3 velocity{0.0f};
  Vec4 startColor{1.0f};
  float startSize = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
  float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 10;
  int cycles = 1;         // how many times the burst fires per cycle of the system
  float interval = 0.1f;  // between those repeats
};

struct ParticleCollisionModule {
  bool enabled = false;
  int collidesWith = -1;     // layer mask
  float radiusScale = 0.5f;  // share of the particle size that touches things
  float bounce = 0.3f;
  float lifetimeLoss = 1.0f;          // share of the lifetime lost per hit; 1 ends the particle
  bool sendCollisionMessages = true;  // OnParticleCollision on the hit object and the emitter
};

class ParticleSystem : public Behaviour {
  MECH_COMPONENT(ParticleSystem, Behaviour)

 public:
  ParticleSystem();

  // Main module.
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;
  float startLifetime = 1.0f;
  float startLifetimeRandom = 0.0f;  // up to this much is taken off at random
  float startSpeed = 5.0f;
  float startSpeedRandom = 0.0f;
  float startSize = 0.3f;
  float startSizeRandom = 0.0f;
  Vec4 startColor{1.0f};
  Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour at the end of a particle's life (alpha fades)
  float endSizeScale = 1.0f;              // size at the end of life, as a multiple of the start size
  float gravityModifier = 0.0f;           // multiples of 9.81 down
  float drag = 0.0f;                      // share of the speed lost per second
  ParticleSpace simulationSpace = ParticleSpace::World;
  int maxParticles = 1000;
  bool additive = false;  // glows (fire, sparks) instead of covering (smoke, dust)
  // Emission and shape.
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;  // cone half-angle, degrees; the cone opens along local +Z
  float shapeRadius = 0.5f;  // cone base or sphere radius
  ParticleCollisionModule collision;
  uint32_t randomSeed = 0;  // 0: a seed of its own from the render world's, at the first draw

  // Playback. Play and Stop reach the systems on child objects too, like an effect's parts.
  void Play();
  void Stop();   // no new particles; the live ones run out their lives
  void Clear();  // removes the live particles
  void Pause();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return playing_ && !paused_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // World position of a particle (particles of a local system follow the emitter).
  Vec3 ParticleWorldPosition(const Particle& p) const;
  Vec4 ParticleColor(const Particle& p) const;
  float ParticleSize(const Particle& p) const;

  // One step of the simulation; the render world calls it.
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  static void Bind(TypeBinder<ParticleSystem>& b);

 private:
  void PlaySelf();
  void StopSelf();
  void ClearSelf();
  void EmitOne();
  void MoveParticles(float dt);
  float NextFloat();  // [0, 1)
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;  // fractional particles owed by rateOverTime
  uint64_t rng_ = 0;
};

}  // namespace mech

MECH_ENUM_NAMES(mech::ParticleShape, "Cone", "Sphere")
MECH_ENUM_NAMES(mech::ParticleSpace, "Local", "World")
