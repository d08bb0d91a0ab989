#pragma once
// The walking character of the robot and animal forms: a capsule body that runs, jumps and rolls
// over the physics world, steered relative to a camera, with its own health.
//
// The body is a dynamic capsule whose velocity the controller sets each physics step, so it
// collides with buildings, is pushed by explosions and stands on rooftops like any other body.
// Input is read in Update (edges need the frame) and applied in FixedUpdate.
//
// The game plugs in through hooks: it blocks input during cutscenes (inputBlockHook), hears of
// damage (damageHook) and of each health check after damage (healthCheckHook), and runs the
// recovery steps itself (Recover) where its rules allow.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace mech {

class Animator;
class Camera;
class CapsuleCollider;
class MeleeManager;
class Rigidbody;

class ThirdPersonController : public Behaviour {
  MECH_COMPONENT(ThirdPersonController, Behaviour)

 public:
  ThirdPersonController();

  // ---- movement tuning (metres, seconds, degrees)
  float walkSpeed = 4.0f;
  float runSpeed = 8.5f;
  float acceleration = 40.0f;  // m/s per second on the ground
  float deceleration = 50.0f;  // m/s per second when the stick is let go
  float airControl = 0.35f;    // share of ground acceleration while airborne
  float turnSpeed = 720.0f;    // degrees per second towards the direction of travel
  float jumpHeight = 2.2f;
  float fallGravityScale = 1.8f;  // heavier on the way down: short, punchy jumps
  float rollSpeed = 11.0f;
  float rollDuration = 0.55f;
  float rollCooldown = 0.35f;
  bool canJump = true;
  bool canRoll = true;
  // A full push of the stick runs: always with the on-screen layout (a joystick has no Shift), and
  // with the keyboard and game controller when set. LeftShift runs in any case.
  bool runByStickMagnitude = false;
  float stickRunThreshold = 0.9f;

  // ---- body shape and ground probe
  // The capsule made when the object has none (an existing one is read into these instead).
  float capsuleRadius = 0.4f;
  float capsuleHeight = 0.0f;        // 0: the model's height (its renderers above the origin), else 1.8
  float groundCheckDistance = 0.2f;  // below the capsule's bottom
  float slopeLimit = 50.0f;          // steeper surfaces are walls
  float stepOffset = 0.4f;           // kerbs and stairs up to this height are walked up
  int groundLayers = ~0;

  // ---- input names
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string runKey = "LeftShift";
  std::string jumpKey = "Space";
  std::string rollKey = "Q";
  std::string meleeButton = "Fire1";
  std::string shootButton = "Fire2";
  std::string blockKey = "F";

  // Movement is relative to this camera; the main camera when unset.
  Ref<Camera> mainCamera;

  // ---- health
  float currentHealth = 1000.0f;
  float maxHealth = 1000.0f;
  float healthRecovery = 0.0f;       // health per second while recovering
  float healthRecoveryDelay = 3.0f;  // seconds after the last damage before recovery may run
  bool isDead = false;

  // ---- state, read-only
  bool isGrounded() const { return grounded_; }
  bool isRolling() const { return rollTimer_ > 0.0f; }
  bool isJumping() const { return jumping_; }
  bool isRunning() const { return running_; }
  bool isBlocking() const { return blocking_; }
  Vec3 input() const { return moveInput_; }  // world-space wish direction, length 0..1
  float speed() const;                       // horizontal speed, m/s
  Rigidbody* body() const;
  // True once the recovery delay has passed since the last damage and health is below maximum.
  bool canRecover() const;

  // ---- operations
  // The damage entry: health goes down, the game hears of it, then the health check runs.
  void TakeDamage(float amount);
  // One recovery step (a frame's worth of healthRecovery), when canRecover.
  void Recover();
  // Health as the game keeps it: raises the maximum to it when needed, and a positive value
  // brings a dead character back.
  void SetHealth(float value);
  // Back to full health, alive.
  void ResetHealth();
  void Jump();
  void Roll();
  void MeleeAttack();
  void Shoot();

  // ---- hooks the game installs
  // True: the character reads no input at all this frame (movement, melee, shooting).
  std::function<bool()> inputBlockHook;
  // After health went down by `amount`.
  std::function<void(ThirdPersonController&, float amount)> damageHook;
  // After the health check that follows each damage (death already decided).
  std::function<void(ThirdPersonController&)> healthCheckHook;
  // On death, once.
  std::function<void(ThirdPersonController&)> deathHook;
  // A melee swing started / a shot was asked for; the game or a weapon decides what leaves.
  std::function<void(ThirdPersonController&)> meleeHook;
  std::function<void(ThirdPersonController&)> shootHook;

  static void Bind(TypeBinder<ThirdPersonController>& b);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void FindParts();
  float ModelHeight() const;
  bool InputBlocked() const;
  void ReadInput();
  void ReadActions();
  Vec3 CameraRelative(float h, float v) const;
  void ProbeGround();
  void StepUp(const Vec3& horizontal);
  bool FirstHit(const Vec3& from, const Vec3& dir, float reach, RaycastHit& out) const;
  void UpdateAnimator();
  void CheckHealth();

  Ref<Rigidbody> body_;
  Ref<Animator> animator_;
  Ref<MeleeManager> melee_;
  Vec3 moveInput_{0.0f};
  Vec3 groundNormal_{0, 1, 0};
  bool grounded_ = false;
  bool wasGrounded_ = false;
  bool running_ = false;
  bool blocking_ = false;
  bool jumpRequested_ = false;
  bool rollRequested_ = false;
  bool jumping_ = false;
  float jumpGraceTimer_ = 0.0f;  // after a jump, ignore the ground for a moment
  float rollTimer_ = 0.0f;
  float rollCooldownTimer_ = 0.0f;
  Vec3 rollDirection_{0, 0, 1};
  double lastDamageTime_ = -1e9;
};

}  // namespace mech
