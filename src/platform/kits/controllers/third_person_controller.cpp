/*
 * Walks, rolls and jumps a capsule-shaped character by steering its Rigidbody's velocity, and
 * keeps its health. Update reads input each frame into a wish direction, flags and requests;
 * FixedUpdate uses them up, probing the ground first, then settling roll, walk, jump, steps and
 * slopes before it writes one velocity back. Fighting goes through an optional MeleeManager, and
 * effects such as shots or death are left to hooks. Damage lowers currentHealth and CheckHealth
 * turns an empty value into death, after which input is ignored until the health is set again.
 */
#include "platform/kits/controllers/third_person_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/kits/controllers/kit_input.h"
#include "platform/kits/controllers/melee_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace mech {

namespace {
constexpr float kJumpGrace = 0.2f;  // seconds after take-off during which the ground is not seen

Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

// This and the two setters below do nothing without an animator or when the model's animator lacks
// the parameter, so a model need not support every state.
void SetAnimFloat(Animator* a, const char* name, float v) {
  if (a && a->HasParameter(name)) a->SetFloat(name, v);
}
void SetAnimBool(Animator* a, const char* name, bool v) {
  if (a && a->HasParameter(name)) a->SetBool(name, v);
}
void SetAnimTrigger(Animator* a, const char* name) {
  if (a && a->HasParameter(name)) a->SetTrigger(name);
}
}  // namespace

ThirdPersonController::ThirdPersonController() = default;

Rigidbody* ThirdPersonController::body() const { return body_.get(); }

float ThirdPersonController::speed() const {
  Rigidbody* rb = body_.get();
  return rb ? glm::length(Flat(rb->velocity())) : 0.0f;
}

// Recovery waits until healthRecoveryDelay seconds have passed since the last damage; each new hit
// starts the wait again.
bool ThirdPersonController::canRecover() const {
  if (isDead || currentHealth >= maxHealth) return false;
  return Time::timeAsDouble() - lastDamageTime_ >= healthRecoveryDelay;
}

// Settles the capsule and the body. An existing CapsuleCollider overrides the size fields, so that
// the probes below match the real shape; otherwise one is made from the fields.
void ThirdPersonController::Awake() {
  GameObject& go = gameObject();
  // The capsule and body are part of the character; a template may bring its own.
  if (CapsuleCollider* own = go.GetComponent<CapsuleCollider>()) {
    capsuleRadius = own->radius();
    capsuleHeight = own->height();
  } else {
    // Zero or less asks for the height to be measured from the model.
    if (capsuleHeight <= 0.0f) capsuleHeight = ModelHeight();
    // A capsule cannot be shorter than its two round ends: radius 0.45 needs at least 0.9.
    capsuleHeight = std::max(capsuleHeight, 2.0f * capsuleRadius);
    // Raising the centre by half the height puts the capsule's bottom at the origin, which
    // ProbeGround and StepUp take as the feet.
    go.AddComponent<CapsuleCollider>(capsuleRadius, capsuleHeight, 1, Vec3(0.0f, capsuleHeight * 0.5f, 0.0f));
  }
  Rigidbody* rb = go.GetComponent<Rigidbody>();
  if (!rb) {
    rb = &go.AddComponent<Rigidbody>();
    rb->SetMass(80.0f);
  }
  // Facing is set by FixedUpdate alone; without this, contacts could tip the capsule over.
  rb->SetFreezeRotation(true);
  body_ = rb;
  FindParts();
}

// Measures from the object's origin to the highest renderer bounds. With no renderer the top stays
// at minus infinity, which fails the range test and gives 1.8, as does any implausible height.
float ThirdPersonController::ModelHeight() const {
  constexpr float kWithoutModel = 1.8f;
  float top = -kInfinity;
  float feet = transform().position().y;
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
    Bounds b = r->worldBounds();
    if (!b.empty) top = std::max(top, b.max().y);
  }
  float h = top - feet;
  return h > 0.2f && h < 20.0f ? h : kWithoutModel;
}

void ThirdPersonController::FindParts() {
  animator_ = gameObject().GetComponentInChildren<Animator>(true);
  melee_ = gameObject().GetComponent<MeleeManager>();
}

void ThirdPersonController::Start() {
  // A template may add the melee manager or the model after the controller.
  FindParts();
}

// Drops requests and a roll or jump that was under way when the component was disabled. The roll
// cooldown is kept.
void ThirdPersonController::OnEnable() {
  jumpRequested_ = rollRequested_ = false;
  rollTimer_ = 0.0f;
  jumping_ = false;
}

bool ThirdPersonController::InputBlocked() const { return isDead || (inputBlockHook && inputBlockHook()); }

// Turns stick axes into a world direction on the ground plane as the camera sees it, so pushing up
// walks away from the viewer.
Vec3 ThirdPersonController::CameraRelative(float h, float v) const {
  Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
  Vec3 fwd = kForward, right = kRight;
  if (cam) {
    Transform& ct = cam->transform();
    fwd = Flat(ct.forward());
    // Looking straight down: the camera's up points where "forward" on the stick should go.
    if (glm::length(fwd) < 1e-3f) fwd = Flat(ct.up());
    fwd = glm::length(fwd) > 1e-6f ? glm::normalize(fwd) : kForward;
    right = glm::normalize(glm::cross(kUp, fwd));
  }
  Vec3 wish = fwd * v + right * h;
  float len = glm::length(wish);
  // Shortens diagonals only: (1, 1) would be 1.41 long and walk faster than straight ahead, while
  // half a push stays at half and walks slower.
  return len > 1.0f ? wish / len : wish;
}

void ThirdPersonController::ReadInput() {
  float h = kits::Axis(horizontalAxis);
  float v = kits::Axis(verticalAxis);
  moveInput_ = CameraRelative(h, v);
  // The push is measured on the raw axes. With the touch layout or runByStickMagnitude, a push
  // past stickRunThreshold runs without a key.
  float magnitude = std::min(1.0f, std::sqrt(h * h + v * v));
  bool stickRuns = runByStickMagnitude || kits::TouchLayoutActive();
  running_ = kits::Key(runKey) || (stickRuns && magnitude >= stickRunThreshold);
  if (canJump && kits::KeyDown(jumpKey)) Jump();
  if (canRoll && kits::KeyDown(rollKey)) Roll();
}

void ThirdPersonController::ReadActions() {
  blocking_ = !blockKey.empty() && kits::Key(blockKey);
  // The guard is passed on before the attack below; Blocks reads this flag when a hit arrives.
  if (MeleeManager* m = melee_.get()) m->isBlocking = blocking_;
  if (!meleeButton.empty() && kits::ButtonDown(meleeButton)) MeleeAttack();
  if (!shootButton.empty() && kits::ButtonDown(shootButton)) Shoot();
}

void ThirdPersonController::Update() {
  if (InputBlocked()) {
    // Clearing the wish lets FixedUpdate brake the character to a stop, and the guard has to be
    // lowered as well or it would stay up while input is blocked.
    moveInput_ = Vec3(0.0f);
    running_ = blocking_ = false;
    if (MeleeManager* m = melee_.get()) m->isBlocking = false;
  } else {
    ReadInput();
    ReadActions();
  }
  UpdateAnimator();
}

// Only records the request. A key press lasts one frame and may fall between physics steps, so
// FixedUpdate picks it up and decides whether the character may leave the ground.
void ThirdPersonController::Jump() {
  if (isDead || !canJump) return;
  jumpRequested_ = true;
}

void ThirdPersonController::Roll() {
  if (isDead || !canRoll || rollTimer_ > 0.0f || rollCooldownTimer_ > 0.0f) return;
  rollRequested_ = true;
}

void ThirdPersonController::MeleeAttack() {
  if (isDead) return;
  // Stays true without a MeleeManager, so the animation and the hook still run; with one, a swing
  // that is still cooling down stops both.
  bool started = true;
  if (MeleeManager* m = melee_.get()) started = m->Attack();
  if (!started) return;
  SetAnimTrigger(animator_.get(), "Attack");
  if (meleeHook) meleeHook(*this);
}

void ThirdPersonController::Shoot() {
  if (isDead) return;
  SetAnimTrigger(animator_.get(), "Shoot");
  if (shootHook) shootHook(*this);
}

// Casts five rays down, one in the middle and four at 0.7 of the radius, so the character still
// stands when its centre is over an edge. They start one radius above the feet and end
// groundCheckDistance below them. The nearest walkable hit supplies the normal.
void ThirdPersonController::ProbeGround() {
  grounded_ = false;
  groundNormal_ = kUp;
  // Right after take-off the rays still reach the ground. Seeing none for a while also ensures at
  // least one airborne step, without which a tiny jump would never count as landed.
  if (jumpGraceTimer_ > 0.0f) return;
  PhysicsWorld& world = gameObject().engine().System<PhysicsWorld>();
  Transform& self = transform();
  Vec3 base = self.position() + kUp * capsuleRadius;
  float reach = capsuleRadius + groundCheckDistance;
  float cosLimit = std::cos(glm::radians(slopeLimit));
  const float o = capsuleRadius * 0.7f;
  const Vec3 offsets[] = {{0, 0, 0}, {o, 0, 0}, {-o, 0, 0}, {0, 0, o}, {0, 0, -o}};
  float nearest = kInfinity;
  for (const Vec3& off : offsets) {
    for (const RaycastHit& hit : world.RaycastAll(base + off, -kUp, reach, groundLayers, QueryTriggers::Ignore)) {
      if (!hit.collider || hit.collider->transform().IsChildOf(self)) continue;
      // Ends this ray only; the others may still find footing. A slope limit of 60 degrees gives
      // 0.5, so a normal with y 0.4 is too steep.
      if (hit.normal.y < cosLimit) break;  // a wall or a steep face under this ray
      if (hit.distance < nearest) {
        nearest = hit.distance;
        groundNormal_ = hit.normal;
      }
      grounded_ = true;
      break;
    }
  }
}

// Takes the first hit outside the character's own hierarchy, relying on RaycastAll to list the
// nearest first. When it returns false, out is left unchanged.
bool ThirdPersonController::FirstHit(const Vec3& from, const Vec3& dir, float reach, RaycastHit& out) const {
  PhysicsWorld& world = gameObject().engine().System<PhysicsWorld>();
  for (const RaycastHit& hit : world.RaycastAll(from, dir, reach, groundLayers, QueryTriggers::Ignore)) {
    if (!hit.collider || hit.collider->transform().IsChildOf(transform())) continue;
    out = hit;
    return true;
  }
  return false;
}

// Lifts the character onto a low ledge. The argument supplies the direction and must be at least
// 0.5 long; its size matters for nothing else.
void ThirdPersonController::StepUp(const Vec3& horizontal) {
  float speedNow = glm::length(horizontal);
  if (stepOffset <= 0.0f || speedNow < 0.5f) return;
  Vec3 dir = horizontal / speedNow;
  Vec3 feet = transform().position();
  float reach = capsuleRadius + 0.15f;
  float cosLimit = std::cos(glm::radians(slopeLimit));
  RaycastHit hit;
  // Something low and steep ahead, with room above it at step height: a kerb, not a wall.
  if (!FirstHit(feet + kUp * 0.05f, dir, reach, hit) || hit.normal.y >= cosLimit) return;
  if (FirstHit(feet + kUp * (stepOffset + 0.05f), dir, reach + 0.1f, hit)) return;
  // Looks down just past the capsule's front, from above step height to the level of the feet, to
  // find the top of the ledge and check that it can be walked on.
  Vec3 above = feet + dir * (capsuleRadius + 0.1f) + kUp * (stepOffset + 0.05f);
  if (!FirstHit(above, -kUp, stepOffset + 0.05f, hit) || hit.normal.y < cosLimit) return;
  float rise = hit.point.y - feet.y;
  if (rise <= 0.02f || rise > stepOffset) return;
  // Room for the whole capsule on top.
  if (FirstHit(feet + kUp * (capsuleHeight - 0.05f), kUp, rise + 0.05f, hit)) return;
  // With a stepOffset of 0.3, a kerb of 0.2 moves the character up 0.21 and forward 0.05; the
  // extra 0.01 keeps it clear of the surface.
  transform().SetPosition(feet + kUp * (rise + 0.01f) + dir * 0.05f);
}

void ThirdPersonController::FixedUpdate() {
  Rigidbody* rb = body_.get();
  // A kinematic body is placed by the game (spawn, transformation); it is not walked.
  if (!rb || rb->isKinematic()) return;
  const float dt = Time::deltaTime();
  jumpGraceTimer_ = std::max(0.0f, jumpGraceTimer_ - dt);
  rollCooldownTimer_ = std::max(0.0f, rollCooldownTimer_ - dt);
  ProbeGround();
  // Only a jump triggers Land; walking off an edge and touching down does not.
  if (grounded_ && !wasGrounded_ && jumping_) {
    jumping_ = false;
    SetAnimTrigger(animator_.get(), "Land");
  }
  // Stored before a jump below clears grounded_, so the next landing is compared with the probe's
  // result.
  wasGrounded_ = grounded_;

  Vec3 velocity = rb->velocity();
  Vec3 horizontal = Flat(velocity);
  Transform& self = transform();

  if (rollRequested_ && grounded_) {
    rollRequested_ = false;
    rollTimer_ = rollDuration;
    // Rolls along the stick, or the way the character faces when the stick is nearly idle.
    Vec3 dir = glm::length(moveInput_) > 0.1f ? glm::normalize(moveInput_) : Flat(self.forward());
    rollDirection_ = glm::length(dir) > 1e-4f ? glm::normalize(dir) : kForward;
    self.SetRotation(LookRotation(rollDirection_));
    SetAnimTrigger(animator_.get(), "Roll");
  }
  rollRequested_ = false;  // a roll asked for in the air is dropped, not stored for the landing

  if (rollTimer_ > 0.0f) {
    rollTimer_ -= dt;
    // The cooldown starts when the roll ends, not when it begins. Until then the speed is fixed
    // and the stick cannot steer.
    if (rollTimer_ <= 0.0f) rollCooldownTimer_ = rollCooldown;
    horizontal = rollDirection_ * rollSpeed;
  } else {
    float top = running_ ? runSpeed : walkSpeed;
    Vec3 target = moveInput_ * top;
    bool pushing = glm::length(moveInput_) > 0.01f;
    // The speed changes by at most rate times dt per step. With an acceleration of 20, airControl
    // 0.5 and a step of 0.02, that is 0.4 on the ground and 0.2 in the air.
    float rate = (pushing ? acceleration : deceleration) * (grounded_ ? 1.0f : airControl);
    horizontal = MoveTowards(horizontal, target, rate * dt);
    if (pushing) {
      Quat want = LookRotation(Flat(moveInput_));
      self.SetRotation(RotateTowards(self.rotation(), want, turnSpeed * dt));
    }
  }

  float vertical = velocity.y;
  // The request is used up even when refused, so pressing jump in the air or during a roll does
  // not cause a jump later.
  if (jumpRequested_) {
    jumpRequested_ = false;
    if (grounded_ && rollTimer_ <= 0.0f) {
      float g = std::abs(gameObject().engine().System<PhysicsWorld>().gravity().y);
      // The take-off speed that just reaches jumpHeight, from v squared = 2gh: a height of 1.8
      // under gravity 9.81 gives about 5.94.
      vertical = std::sqrt(2.0f * g * std::max(jumpHeight, 0.0f));
      grounded_ = false;
      jumping_ = true;
      jumpGraceTimer_ = kJumpGrace;
      SetAnimTrigger(animator_.get(), "Jump");
    }
  }
  Vec3 next{horizontal.x, vertical, horizontal.z};
  if (grounded_ && !jumping_) {
    // Passes the wished movement, not the body's velocity, because a kerb that blocks the body has
    // already brought that close to zero.
    StepUp(rollTimer_ > 0.0f ? rollDirection_ * rollSpeed : Flat(moveInput_) * walkSpeed);
    // Applies above a tilt of about 2.6 degrees. Moving at 5 along z against the normal (0, 0.8,
    // -0.6) gives (0, 2.4, 3.2), so climbing slows to 4. Standing still gives zero, which drops
    // any fall speed that would drag the character downhill.
    if (groundNormal_.y < 0.999f) {
      // Run along the slope instead of into it or off it.
      next = horizontal - groundNormal_ * glm::dot(horizontal, groundNormal_);
    } else {
      // Removes upward speed on flat ground so that the character does not hop off it.
      next.y = std::min(vertical, 0.0f);
    }
  }
  // Adds only the part above 1, since the physics step applies gravity once itself. Limiting it to
  // falling keeps the rise, and so the jump height, as computed above.
  if (!grounded_ && next.y < 0.0f && fallGravityScale > 1.0f) {
    Vec3 g = gameObject().engine().System<PhysicsWorld>().gravity();
    next.y += g.y * (fallGravityScale - 1.0f) * dt;
  }
  rb->SetVelocity(next);
}

void ThirdPersonController::UpdateAnimator() {
  Animator* a = animator_.get();
  if (!a) return;
  float top = std::max(runSpeed, 0.01f);
  // Scaled so that 1 is full running speed; a roll faster than runSpeed goes above 1.
  SetAnimFloat(a, "Speed", speed() / top);
  SetAnimBool(a, "Grounded", grounded_);
  SetAnimBool(a, "Run", running_ && glm::length(moveInput_) > 0.01f);
  SetAnimBool(a, "Block", blocking_);
}

// Zero and negative amounts are ignored, so this cannot heal. damageHook runs before CheckHealth
// and may see health below zero with isDead still false.
void ThirdPersonController::TakeDamage(float amount) {
  if (isDead || amount <= 0.0f) return;
  currentHealth -= amount;
  lastDamageTime_ = Time::timeAsDouble();
  SetAnimTrigger(animator_.get(), "Hit");
  if (damageHook) damageHook(*this, amount);
  CheckHealth();
}

void ThirdPersonController::CheckHealth() {
  if (!isDead && currentHealth <= 0.0f) {
    currentHealth = 0.0f;
    // Set before deathHook runs, so the hook sees a dead character and may revive it through
    // SetHealth. healthCheckHook below runs on every check, dead or not.
    isDead = true;
    moveInput_ = Vec3(0.0f);
    SetAnimBool(animator_.get(), "Dead", true);
    if (deathHook) deathHook(*this);
  }
  if (healthCheckHook) healthCheckHook(*this);
}

// Adds one frame's share of healthRecovery, so it has to be called every frame to have its full
// effect.
void ThirdPersonController::Recover() {
  if (!canRecover()) return;
  currentHealth = std::min(maxHealth, currentHealth + healthRecovery * Time::deltaTime());
}

// Raises maxHealth when needed but never lowers it: 150 with a maximum of 100 makes both 150. A
// positive value revives the dead, while zero or less does not kill until CheckHealth runs.
void ThirdPersonController::SetHealth(float value) {
  currentHealth = value;
  if (maxHealth < value) maxHealth = value;
  if (value > 0.0f && isDead) {
    isDead = false;
    SetAnimBool(animator_.get(), "Dead", false);
  }
}

void ThirdPersonController::ResetHealth() {
  currentHealth = maxHealth;
  isDead = false;
  SetAnimBool(animator_.get(), "Dead", false);
}

// Writing isDead through its binding changes the flag alone, without the Dead animation or
// deathHook. Values worked out from the body, the timers or the probe are read-only.
void ThirdPersonController::Bind(TypeBinder<ThirdPersonController>& b) {
  b.Field("walkSpeed", &ThirdPersonController::walkSpeed)
      .Field("runSpeed", &ThirdPersonController::runSpeed)
      .Field("acceleration", &ThirdPersonController::acceleration)
      .Field("jumpHeight", &ThirdPersonController::jumpHeight)
      .Field("rollSpeed", &ThirdPersonController::rollSpeed)
      .Field("canJump", &ThirdPersonController::canJump)
      .Field("canRoll", &ThirdPersonController::canRoll)
      .Field("runByStickMagnitude", &ThirdPersonController::runByStickMagnitude)
      .Field("currentHealth", &ThirdPersonController::currentHealth)
      .Field("maxHealth", &ThirdPersonController::maxHealth)
      .Field("healthRecovery", &ThirdPersonController::healthRecovery)
      .Field("healthRecoveryDelay", &ThirdPersonController::healthRecoveryDelay)
      .Field("isDead", &ThirdPersonController::isDead)
      .Field("mainCamera", &ThirdPersonController::mainCamera)
      .ReadOnly("isGrounded", [](ThirdPersonController& c) { return c.isGrounded(); })
      .ReadOnly("isRolling", [](ThirdPersonController& c) { return c.isRolling(); })
      .ReadOnly("isJumping", [](ThirdPersonController& c) { return c.isJumping(); })
      .ReadOnly("speed", [](ThirdPersonController& c) { return c.speed(); })
      .ReadOnly("canRecover", [](ThirdPersonController& c) { return c.canRecover(); })
      .Op("TakeDamage", &ThirdPersonController::TakeDamage)
      .Op("Recover", &ThirdPersonController::Recover)
      .Op("SetHealth", &ThirdPersonController::SetHealth)
      .Op("ResetHealth", &ThirdPersonController::ResetHealth)
      .Op("Jump", &ThirdPersonController::Jump)
      .Op("Roll", &ThirdPersonController::Roll)
      .Op("MeleeAttack", &ThirdPersonController::MeleeAttack)
      .Op("Shoot", &ThirdPersonController::Shoot);
}

}  // namespace mech
