/*
 * Runs a particle effect from emission to the end of each particle's life. Simulate moves and ages
 * the live particles first, then advances the playback clock, fires the bursts it passes and emits
 * what the rate owes. Playback calls on one system reach the systems below it and change only
 * their flags, clock and particle list. Colour and size are worked out from a particle's age when
 * asked for, so the stored start values stay as they were.
 */
#include "platform/render/particle_system.h"

#include <algorithm>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/particle_collision.h"
#include "platform/render/render_world.h"

namespace mech {
namespace {
constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::ParticleSystem() { SetThinks(false); }

float ParticleSystem::NextFloat() {
  // The seed is taken at the first draw, so a randomSeed set after that does not restart the
  // sequence.
  if (rng_ == 0) rng_ = randomSeed ? randomSeed : gameObject().engine().System<RenderWorld>().NextParticleSeed();
  // splitmix64: small, fast and the same on every machine.
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the largest result is just under 1 and never rounds up
  // to it.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Play() {
  for (auto* ps : gameObject().GetComponentsInChildren<ParticleSystem>()) ps->PlaySelf();
}
void ParticleSystem::Stop() {
  for (auto* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) ps->StopSelf();
}
void ParticleSystem::Clear() {
  for (auto* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) ps->ClearSelf();
}
void ParticleSystem::Pause() {
  // Only a playing system can be paused. A stopped one keeps running out its live particles, and
  // its next Play starts from the beginning instead of resuming.
  for (auto* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) ps->paused_ = ps->playing_;
}

void ParticleSystem::PlaySelf() {
  // Resuming keeps the clock and the carry, so the cycle goes on where it halted.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  playing_ = true;
  time_ = 0.0f;
  emitCarry_ = 0.0f;
}
void ParticleSystem::StopSelf() {
  playing_ = false;
  paused_ = false;
}
void ParticleSystem::ClearSelf() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; i++) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the cap a particle is dropped, not put off until there is room.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  Vec3 localPos, localDir;
  if (shape == ParticleShape::Sphere) {
    // Uniform direction, then a radius that fills the ball evenly.
    float u = NextFloat() * 2.0f - 1.0f, phi = NextFloat() * 6.2831853f;
    float s = std::sqrt(std::max(0.0f, 1.0f - u * u));
    localDir = {s * std::cos(phi), s * std::sin(phi), u};
    // Volume grows with the cube of the radius: a draw of 0.125 lands at half the radius, which
    // holds an eighth of the ball.
    localPos = localDir * (shapeRadius * std::cbrt(NextFloat()));
  } else {
    // Area grows with the square, so a draw of 0.25 lands at half the radius.
    float r = shapeRadius * std::sqrt(NextFloat()), a = NextFloat() * 6.2831853f;
    Vec2 disc{std::cos(a), std::sin(a)};
    localPos = Vec3(disc * r, 0.0f);
    // Particles at the rim lean out the most, like a nozzle's spray.
    float spread = glm::radians(shapeAngle) * (shapeRadius > 0.0f ? r / shapeRadius : NextFloat());
    localDir = Vec3(disc * std::sin(spread), std::cos(spread));
  }
  float speed = startSpeed - startSpeedRandom * NextFloat();
  if (simulationSpace == ParticleSpace::World) {
    const Transform& t = transform();
    p.position = t.TransformPoint(localPos);
    // Only the rotation is applied to the direction, so the object's scale does not change the
    // speed.
    p.velocity = t.rotation() * localDir * speed;
  } else {
    p.position = localPos;
    p.velocity = localDir * speed;
  }
  // The floor keeps the lifetime above zero even when the random part takes off more than there
  // is.
  p.lifetime = std::max(0.0001f, startLifetime - startLifetimeRandom * NextFloat());
  p.startSize = startSize - startSizeRandom * NextFloat();
  p.startColor = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f || paused_) return;
  // Moving comes before emission, so new particles wait for the next step to move, and before the
  // playing test, so a stopped system still runs dry.
  MoveParticles(dt);
  if (!playing_) return;

  // Bursts fire when the playback clock passes their time, over the half-open span [t0, t1),
  // so that a burst at 0 fires on the first step and a looping system fires it each cycle.
  auto fireBursts = [&](float t0, float t1) {
    for (const auto& b : bursts)
      for (int k = 0; k < std::max(1, b.cycles); k++) {
        float at = b.time + static_cast<float>(k) * b.interval;
        if (at >= t0 && at < t1) Emit(b.count);
      }
  };
  float t0 = time_, t1 = time_ + dt;
  // The fraction carries over: a rate of 10 at steps of 0.016 owes 0.16 each time, so the seventh
  // step emits one and keeps 0.12.
  emitCarry_ += rateOverTime * dt;
  int owed = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(owed);
  if (t1 < duration) {
    fireBursts(t0, t1);
    time_ = t1;
  } else if (looping && duration > 0.0f) {
    // With a duration of 5, a step of 0.2 from 4.9 fires the bursts in [4.9, 5), wraps the clock
    // to 0.1 and fires those in [0, 0.1).
    fireBursts(t0, duration);
    time_ = std::fmod(t1 - duration, duration);
    fireBursts(0.0f, time_);
  } else {
    // The span stops short of the duration, so a burst timed exactly there does not fire.
    fireBursts(t0, duration);
    time_ = duration;
    playing_ = false;
  }
  // Bursts have gone first, so they take the room left under maxParticles before the steady rate
  // does.
  Emit(owed);
}

void ParticleSystem::MoveParticles(float dt) {
  Vec3 gravity = Vec3(0.0f, -kGravity * gravityModifier, 0.0f);
  // A local-space system's frame, worked out once a step rather than once a particle.
  const bool local = simulationSpace == ParticleSpace::Local;
  const Mat4 toWorld = local ? transform().localToWorldMatrix() : Mat4(1.0f);
  const Mat4 toLocal = local ? glm::inverse(toWorld) : Mat4(1.0f);
  const Quat toLocalRotation = local ? glm::inverse(transform().rotation()) : Identity();
  // Gravity points down in the world, so it must be turned into the emitter's frame or it would
  // tilt with the object.
  if (local) gravity = toLocalRotation * gravity;
  // Without the floor, a drag of 2 over a step of 0.6 would give -0.2 and send particles
  // backwards.
  float keep = std::max(0.0f, 1.0f - drag * dt);
  Engine& engine = gameObject().engine();
  // Survivors are packed to the front in their order; out never passes i, so no unread particle is
  // overwritten.
  size_t out = 0;
  for (size_t i = 0; i < particles_.size(); i++) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + gravity * dt) * keep;
    Vec3 next = p.position + p.velocity * dt;
    if (collision.enabled) {
      Vec3 from = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position,
           to = local ? Vec3(toWorld * Vec4(next, 1.0f)) : next;
      ParticleHit hit;
      if (SweepParticle(engine, from, to, ParticleSize(p) * collision.radiusScale, collision.collidesWith, hit)) {
        // Reported before the lifetime loss, so a particle that ends on this hit still sends its
        // message.
        if (collision.sendCollisionMessages && hit.object) ReportParticleHit(*this, *hit.object);
        p.age += collision.lifetimeLoss * p.lifetime;
        if (p.age >= p.lifetime) continue;
        Vec3 n = hit.normal;
        if (local) n = toLocalRotation * n;
        p.velocity = glm::reflect(p.velocity, n) * collision.bounce;
        // The particle stays at the hit point for the rest of the step; the bounced velocity takes
        // effect in the next one.
        next = local ? Vec3(toLocal * Vec4(hit.point, 1.0f)) : hit.point;
      }
    }
    p.position = next;
    particles_[out++] = p;
  }
  particles_.resize(out);
}

Vec3 ParticleSystem::ParticleWorldPosition(const Particle& p) const {
  return simulationSpace == ParticleSpace::World ? p.position : transform().TransformPoint(p.position);
}

Vec4 ParticleSystem::ParticleColor(const Particle& p) const {
  float t = std::clamp(p.normalizedAge(), 0.0f, 1.0f);
  return glm::mix(p.startColor, endColor, t);
}

float ParticleSystem::ParticleSize(const Particle& p) const {
  return p.startSize * Lerp(1.0f, endSizeScale, std::clamp(p.normalizedAge(), 0.0f, 1.0f));
}

void ParticleSystem::OnEnable() {
  gameObject().engine().System<RenderWorld>().Add(this);
  if (playOnAwake) {
    // Coming back on starts the effect over, as if freshly placed.
    ClearSelf();
    // Both flags must be cleared first, or PlaySelf would only resume or return early without
    // resetting the clock.
    StopSelf();
    PlaySelf();
  }
}

void ParticleSystem::OnDisable() {
  if (auto* w = gameObject().engine().FindSystem<RenderWorld>()) w->Remove(this);
}

void ParticleSystem::Bind(TypeBinder<ParticleSystem>& b) {
  b.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("shape", &ParticleSystem::shape)
      .ReadOnly("isPlaying", [](ParticleSystem& p) { return p.isPlaying(); })
      .ReadOnly("particleCount", [](ParticleSystem& p) { return p.particleCount(); })
      .Op("Play", &ParticleSystem::Play)
      .Op("Stop", &ParticleSystem::Stop)
      .Op("Clear", &ParticleSystem::Clear)
      .Op("Pause", &ParticleSystem::Pause)
      .Op("Emit", &ParticleSystem::Emit);
}

}  // namespace mech
