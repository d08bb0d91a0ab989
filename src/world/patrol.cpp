/*
 * On each physics step the soldier measures his distance to the current player form, lets that
 * distance move him between states, and then acts on the state he ended up in. The agent, animator
 * and gun are looked up once in Start and may be absent, so their users check them first. Damage
 * runs beside this loop: the killing hit marks him dead, which stops the stepping, and then plays
 * the death and reports the kill, in that order. Death can also be entered directly, so it repeats
 * the shutdown work of a hit.
 */
#include "world/patrol.h"

#include <cmath>

#include "gameplay/gameplay_controller.h"
#include "gameplay/level_targets.h"
#include "gameplay/mode_level.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/binding_json.h"
#include "platform/kits/minimap/minimap_marker.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_world.h"
#include "platform/physics/collider.h"
#include "player/player_controller.h"
#include "world/gun_script.h"

namespace mech {

// Both "state" and "AIState" lead to the same field, so writing one changes the other.
void Patrol::Bind(TypeBinder<Patrol>& b) {
  b.Field("canBeChained", &Patrol::canBeChained)
      .Field("isGrounded", &Patrol::isGrounded)
      .Field("points", &Patrol::points)
      .Field("destPoint", &Patrol::destPoint)
      .Field("StartChaseDistance", &Patrol::StartChaseDistance)
      .Field("LoseDistance", &Patrol::LoseDistance)
      .Field("AttackRange", &Patrol::AttackRange)
      .Field("health", &Patrol::health)
      .Field("WalkSpeed", &Patrol::WalkSpeed)
      .Field("ChaseSpeed", &Patrol::ChaseSpeed)
      .Field("enemytype", &Patrol::enemyType)
      .Field("state", &Patrol::state)
      .Field("AIState", &Patrol::state)
      .Field("EnemyMesh", &Patrol::EnemyMesh)
      .ReadOnly("isDead", [](Patrol& p) { return p.isDead_; })
      .ReadOnly("boomnum", [](Patrol& p) { return p.boomnum_; })
      .Op("OnHit", &Patrol::OnHit)
      .Op("Death", &Patrol::Death)
      .Op("Chase", &Patrol::Chase)
      .Op("RangeAttacks", &Patrol::RangeAttacks)
      .Op("MeleeAttacks", &Patrol::MeleeAttacks)
      .Op("Retrieve", &Patrol::Retrieve)
      .Op("FindState", &Patrol::FindState);
}

void Patrol::OnEnable() {
  // Chosen ahead of time and checked against the size of BoomEffects in Death: a draw of 3 with
  // two effects shows no burst.
  boomnum_ = Random::Range(0, 4);
  navPath_ = NavMeshPath{};
}

void Patrol::Start() {
  agent_ = Ref<NavMeshAgent>(gameObject().GetComponentInChildren<NavMeshAgent>());
  Anim_ = Ref<Animator>(gameObject().GetComponentInChildren<Animator>());
  gun_ = Ref<GunScript>(gameObject().GetComponentInChildren<GunScript>());
  if (agent_) {
    agent_->autoBraking = false;
    agent_->speed = WalkSpeed;
    // This is a copy. A later change to AttackRange alone moves the limits used while attacking,
    // but not the stopping distance that ends a chase.
    agent_->stoppingDistance = AttackRange;
  }
  state = State::Chase;
}

// Precondition: the controller and its current player form exist. Nothing is tested here; the
// callers do it first.
Vec3 Patrol::PlayerPosition() const {
  GameplayController* gc = GameplayController::Instance();
  return gc->currentPlayerController->transform().position();
}

void Patrol::SetAnim(const char* parameter, bool value) {
  if (Anim_) Anim_->SetBool(parameter, value);
}

void Patrol::GotoNextPoint() {
  if (points.empty() || !agent_) return;
  // destPoint is a bound field and can hold a value outside the list. With three points, 7 becomes
  // 2: the agent goes to the last point and the index wraps to 0.
  destPoint = std::clamp(destPoint, 0, static_cast<int>(points.size()) - 1);
  agent_->SetDestination(points[static_cast<size_t>(destPoint)]);
  destPoint = (destPoint + 1) % static_cast<int>(points.size());
}

// Sets the animation flags and nothing else; the agent's destination is renewed in FindState.
void Patrol::Chase() {
  SetAnim("Walk", false);
  SetAnim("Run", true);
}

// FindState has no case for Attack, so the first shot falls on the physics step after this one.
void Patrol::EnterAttack() {
  state = State::Attack;
  SetAnim("Shoot", true);
  SetAnim("Run", false);
}

// Overwrites navPath_ with each query. An agent standing on the mesh plans the path itself;
// otherwise the query starts from the transform, so a soldier without a usable agent still gets an
// answer.
bool Patrol::HasCompletePathTo(const Vec3& target) {
  // A path that ends short of the player (a roof seen from the street) is no way there.
  if (agent_ && agent_->isOnNavMesh())
    agent_->CalculatePath(target, navPath_);
  else
    NavMesh::CalculatePath(transform().position(), target, navPath_);
  return navPath_.status == NavMeshPathStatus::Complete;
}

void Patrol::FacePlayer(const Vec3& playerPosition) {
  // Only about the vertical axis: the gun aims its own flash, and a soldier tipped back toward a
  // jet overhead would look broken.
  Vec3 to = playerPosition - transform().position();
  to.y = 0.0f;
  // A player straight above or below leaves no horizontal direction to turn to, so the soldier
  // keeps his present heading.
  if (glm::length(to) < 1e-3f) return;
  // The angle is measured from +z toward +x: a player due +x gives atan2(1, 0), a yaw of 90
  // degrees.
  transform().SetRotation(FromEuler({0.0f, glm::degrees(std::atan2(to.x, to.z)), 0.0f}));
}

// Also callable through the binding, outside the physics step, so it repeats the controller checks
// that PlayerPosition relies on.
void Patrol::RangeAttacks() {
  GameplayController* gc = GameplayController::Instance();
  if (!gc || !gc->currentPlayerController) return;
  FacePlayer(PlayerPosition());
  if (gun_) gun_->Shoot();
}

void Patrol::FixedUpdate() {
  GameplayController* gc = GameplayController::Instance();
  if (isDead_ || !gc || !gc->currentPlayerController) return;
  const Vec3 player = PlayerPosition();
  const float d = glm::distance(transform().position(), player);
  const float stopping = agent_ ? agent_->stoppingDistance : AttackRange;
  switch (state) {
    case State::Chase:
      // The first patrol leg keeps the chase's speed and run animation; FindState slows him down
      // once he is within 0.5 of the point.
      if (d > LoseDistance) {
        GotoNextPoint();
        state = State::Run;
      } else if (d < stopping) {
        EnterAttack();
      } else if (d > stopping && !isGrounded && !HasCompletePathTo(player)) {
        // Only a roof soldier cares: a grounded one keeps chasing whether or not a path exists.
        EnterAttack();
      }
      break;
    case State::Run:
      // StartChaseDistance lies well below LoseDistance, so the two states do not alternate. With
      // the defaults of 60 and 150, at 100 units a patrolling soldier goes on patrolling and a
      // grounded chasing one goes on chasing.
      if (d < StartChaseDistance) {
        state = State::Chase;
        if (agent_) agent_->speed = ChaseSpeed;
      }
      break;
    case State::Idle:
      state = State::Run;
      break;
    case State::Attack:
      // With an AttackRange of 10 he attacks at 9, does nothing new at 10.5 and takes up the chase
      // at 12.
      if (d < AttackRange) {
        if (enemyType == EnemyType::Range)
          RangeAttacks();
        else
          MeleeAttacks();
      } else if (d > AttackRange + 1.0f) {
        // A roof soldier with no way down would only bounce back into Attack on the next step;
        // it holds its post until the player comes back into range.
        if (!isGrounded && !HasCompletePathTo(player)) break;
        state = State::Chase;
        SetAnim("Reload", false);
        // EnterAttack raised this flag, and Chase touches just Walk and Run, so it has to be
        // lowered here.
        SetAnim("Shoot", false);
        SetAnim("Run", true);
        Chase();
      }
      // Between AttackRange and AttackRange + 1 nothing changes.
      break;
    default:
      break;
  }
  // Runs after the transitions, so a soldier who has just switched to Chase gets his destination
  // in the same step.
  FindState();
}

// Acts on the state without changing it; the transitions belong to FixedUpdate.
void Patrol::FindState() {
  switch (state) {
    case State::Retrieve:
      GotoNextPoint();
      break;
    case State::Chase: {
      GameplayController* gc = GameplayController::Instance();
      if (agent_ && gc && gc->currentPlayerController) agent_->SetDestination(PlayerPosition());
      Chase();
      break;
    }
    case State::Run:
      // The pending test comes first, so that arrival is not judged while the route is still being
      // worked out.
      if (agent_ && !agent_->pathPending() && agent_->remainingDistance() < 0.5f) {
        agent_->speed = 2.5f;
        SetAnim("Walk", true);
        SetAnim("Run", false);
        GotoNextPoint();
      }
      break;
    default:
      break;
  }
}

// Health of 250 takes three hits: 150, 50, then -50, which kills. Hits on a dead soldier are
// ignored, so one kill is reported once.
void Patrol::OnHit(const Vec3& hitPosition) {
  if (health <= 0 || isDead_) return;
  health -= 100;
  if (health > 0) return;
  if (auto* marker = gameObject().GetComponentInChildren<MinimapMarker>(true)) marker->Remove();
  // Set even when the death is held back for the final shot: FixedUpdate stops at once, while
  // deathPlayed_ stays false so that Death can still run later.
  isDead_ = true;
  gameObject().SetTag(GameObject::kUntagged);  // no lock-on or kill box picks the body again
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) c->SetEnabled(false);
  GameplayController* gc = GameplayController::Instance();
  // The last enemy keeps standing: the final shot plays its death later.
  if (!gc || !gc->phase.onLastTarget()) Death();
  // Reported after Death, whose target test assumes that this kill has not been counted yet.
  if (gc) gc->Part<LevelTargets>().OnEnemyDeath(&gameObject(), hitPosition);
}

void Patrol::Death() {
  // The guard cannot be isDead_, because OnHit has already set that by the time it calls here.
  if (deathPlayed_) return;
  deathPlayed_ = true;
  isDead_ = true;
  gameObject().SetTag(GameObject::kUntagged);
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) c->SetEnabled(false);
  if (agent_) agent_->Stop();
  Engine& engine = gameObject().engine();
  GameObject* body = nullptr;
  // A separate falling body takes the place of the mesh; without such a prefab the soldier's own
  // animator plays the death.
  if (DeathAnimation) {
    if (EnemyMesh) EnemyMesh->SetActive(false);
    body = &engine.Instantiate(DeathAnimation, transform().position(), transform().rotation());
  } else if (Anim_) {
    Anim_->Play("Death");
  }
  if (auto* voice = GetComponent<AudioSource>()) voice->Play();
  GameplayController* gc = GameplayController::Instance();
  LevelModel* level = gc && gc->currentLevelController ? gc->currentLevelController->levelModel.get() : nullptr;
  // The gameplay controller counts the kill only after it is reported, hence the + 1.
  const bool completesTarget = gc && level && gc->Part<LevelTargets>().currentTargetAchieved + 1 == level->targetCount;
  if (!completesTarget) {
    if (EnemyMesh) EnemyMesh->SetActive(false);
    if (!(gc && gc->phase.onLastTarget()) && boomnum_ < static_cast<int>(BoomEffects.size()))
      if (GameObject* boom = BoomEffects[static_cast<size_t>(boomnum_)].get()) boom->SetActive(true);
  } else if (level->targetCount == 1) {
    if (EnemyMesh) EnemyMesh->SetActive(false);
  }
  // Otherwise the body stays up for the final shot.
  if (body) engine.Destroy(body, 4.9f);
  // The component is destroyed without a delay, its object after 2 s, and the separate body, if
  // there is one, after 4.9 s.
  engine.Destroy(&gameObject(), 2.0f);
  engine.Destroy(this);
}

}  // namespace mech
