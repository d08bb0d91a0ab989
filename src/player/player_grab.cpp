// The robot's close-combat abilities: grabbing a traffic car and hurling it, and shooting a
// chain at a locked soldier to pull him in and throw him. Both strip the victim of its own
// behaviour and move it with tweens and impulses from then on.
#include "gameplay/gameplay_controller.h"
#include "gameplay/hud_view.h"
#include "gameplay/level_targets.h"
#include "platform/anim/animator.h"
#include "platform/anim/legacy_animation.h"
#include "platform/input/touch_controls.h"
#include "platform/kits/spline/spline_follower.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/physics.h"
#include "platform/render/lod_group.h"
#include "platform/tween/tween.h"
#include "player/grab_strip.h"
#include "player/player_controller.h"
#include "world/patrol.h"
#include "world/traffic_ai.h"
#include "world/traffic_car_destroy.h"

namespace mech {
namespace {

constexpr float kHudHidden = 2.0f;     // real seconds the HUD stays away for either ability
constexpr float kTweenTime = 0.25f;    // game seconds of the grab's shrink, turn and move
constexpr float kThrowDelay = 0.15f;   // real seconds the car is held before the throw
constexpr float kGrabEnds = 5.0f;      // real seconds after the grab: the car goes, the search resumes
constexpr float kChainShot = 0.5f;     // real seconds from the key to the chain
constexpr float kKillReported = 6.0f;  // after the chain shot
constexpr float kPullDelay = 0.6f;     // game seconds before the soldier flies in
constexpr float kPullThrowDelay = 0.35f;
constexpr float kTargetHidden = 4.5f;   // after the chain shot
constexpr float kTargetRemoved = 7.0f;  // game seconds after the chain shot
constexpr float kChainShown = 4.0f;     // after the chain shot

void HideHudForAWhile() {
  GameplayController* gc = GameplayController::Instance();
  if (!gc) return;
  gc->Part<HudView>().GameplayUI(false, Time::deltaTime());
  Tween::DelayedCall(kHudHidden, [] {
    if (GameplayController* g = GameplayController::Instance()) g->Part<HudView>().GameplayUI(true, Time::deltaTime());
  });
}

void TriggerOn(GameObject& form, const char* trigger) {
  if (auto* a = form.GetComponentInChildren<Animator>()) a->SetTrigger(trigger);
}

void SetCollidersEnabled(GameObject& go, bool on) {
  if (auto* c = go.GetComponent<Collider>()) c->SetEnabled(on);
}

}  // namespace

void PlayerController::FixedUpdate() {
  if (isPowerPunching || !isGrabber || !GrabButton) return;
  SearchForCars();
}

void PlayerController::SearchForCars() {
  Vec3 centre = GrabDetectionCenter ? GrabDetectionCenter->position() : transform().position();
  colliders.clear();
  for (Collider* c : Physics::OverlapSphere(centre, kGrabSearchRadius)) {
    colliders.emplace_back(c);
    // Every car in the list replaces the one before: the last in query order is taken.
    if (c->GetComponent<TrafficAI>()) grabbableObject = Ref<Transform>(&c->transform());
  }
  GrabButton->SetActive(static_cast<bool>(grabbableObject));
}

void PlayerController::Grab() {
  // A car wrecked since it was seen is already paid for and gone from the street.
  if (!grabbableObject || !grabbableObject->gameObject().activeInHierarchy()) return;
  HideHudForAWhile();
  isPowerPunching = true;
  if (GrabButton) GrabButton->SetActive(false);
  TriggerOn(gameObject(), "IsThrow");

  GameObject& car = grabbableObject->gameObject();
  Engine& engine = car.engine();
  if (car.GetComponent<TrafficAI>())
    if (auto* reward = car.GetComponent<TrafficCarDestroy>()) reward->AddCoins();
  if (auto* follower = car.GetComponent<SplineFollower>()) follower->Stop();
  StripBehaviours(car);
  if (auto* audio = car.GetComponent<AudioSource>()) engine.Destroy(audio);
  SetCollidersEnabled(car, false);
  if (auto* body = car.GetComponent<Rigidbody>()) engine.Destroy(body);
  if (auto* lod = car.GetComponent<LODGroup>()) engine.Destroy(lod);

  Transform& t = car.transform();
  Tween::Scale(t, 0.5f, kTweenTime);
  if (GrabTransform) {
    Tween::Rotate(t, GrabTransform->eulerAngles(), kTweenTime, RotateMode::Fast);
    Ref<GameObject> carRef(&car);
    Ref<Transform> self(&transform());
    Tween::Move(t, GrabTransform->position(), kTweenTime).OnComplete([carRef, self] {
      Tween::DelayedCall(kThrowDelay, [carRef, self] {
        if (!carRef || !self) return;
        auto& body = carRef->AddComponent<Rigidbody>();
        carRef->transform().SetParent(nullptr);
        SetCollidersEnabled(*carRef, true);
        body.AddForce(self->forward() * 150.0f + self->up() * 10.0f, ForceMode::Impulse);
      });
    });
  }
  Ref<GameObject> carRef(&car);
  Tween::DelayedCall(
      kGrabEnds,
      [this, carRef] {
        if (carRef) carRef->engine().Destroy(carRef.get());
        grabbableObject = {};
        isPowerPunching = false;
      },
      true, this);
}

void PlayerController::ChainGrabControl() {
  GameplayController* gc = GameplayController::Instance();
  bool bossDown = !gc || gc->Part<LevelTargets>().bossEnemyDead;
  if (!isChainGrab || !bossDown) {
    GrabEnemyButton->SetActive(bossDown);
    return;
  }
  WeaponLauncher* primary = Weapons.empty() ? nullptr : Weapons[0].get();
  if (TouchControls::GetKeyDown("Z") && primary && primary->target) {
    GrabEnemyButton->SetActive(true);
    ChainGrab();
  }
}

void PlayerController::SetChainUI() {
  if (isChainGrabing || !GrabEnemyButton) return;
  if (!isChainGrab) {
    GrabEnemyButton->SetActive(false);
    return;
  }
  GameObject* target = !Weapons.empty() && Weapons[0] ? Weapons[0]->target.get() : nullptr;
  Patrol* soldier = target ? target->GetComponent<Patrol>() : nullptr;
  bool chainable = soldier && soldier->canBeChained &&
                   glm::distance(transform().position(), target->transform().position()) < kChainReach;
  GrabEnemyButton->SetActive(chainable);
  if (chainable && Chain) Chain->transform().LookAt(target->transform().position() + Vec3(0.0f, 2.0f, 0.0f));
}

void PlayerController::ChainGrab() {
  HideHudForAWhile();
  isChainGrabing = true;
  if (GrabEnemyButton) GrabEnemyButton->SetActive(false);
  TriggerOn(gameObject(), "IsChain");
  GameObject* locked = !Weapons.empty() && Weapons[0] ? Weapons[0]->target.get() : nullptr;
  Ref<Transform> target(locked ? &locked->transform() : nullptr);
  Tween::DelayedCall(
      kChainShot,
      [this, target] {
        if (Chain) {
          Chain->SetActive(true);
          if (auto* clip = Chain->GetComponentInChildren<Animation>()) {
            clip->SetSpeed("ChainAnimation", 5.0f);
            clip->Play("ChainAnimation");
          }
        }
        if (target) {
          PullAndThrow(target);
        } else {
          // The target went before the chain flew: nothing to pull, but the chain display must not
          // stay frozen until some later chain grab completes.
          Tween::DelayedCall(
              kTargetHidden, [this] { isChainGrabing = false; }, true, this);
        }
        Tween::DelayedCall(
            kChainShown,
            [this] {
              if (GrabEnemyButton) GrabEnemyButton->SetActive(true);
              if (Chain) Chain->SetActive(false);
            },
            true, this);
      },
      true, this);
}

void PlayerController::PullAndThrow(Ref<Transform> target) {
  GameObject& victim = target->gameObject();
  Engine& engine = victim.engine();
  Ref<GameObject> victimRef(&victim);
  if (victim.GetComponent<Patrol>()) {
    Tween::DelayedCall(
        kKillReported,
        [this, victimRef] {
          GameplayController* gc = GameplayController::Instance();
          if (gc && victimRef) gc->Part<LevelTargets>().OnEnemyDeath(victimRef.get(), transform().position());
        },
        true, this);
  }
  StripBehaviours(victim);
  if (auto* audio = victim.GetComponent<AudioSource>()) engine.Destroy(audio);
  if (auto* body = victim.GetComponent<Rigidbody>()) engine.Destroy(body);
  SetCollidersEnabled(victim, false);
  if (auto* agent = victim.GetComponent<NavMeshAgent>()) engine.Destroy(agent);
  if (auto* animator = victim.GetComponent<Animator>()) {
    if (runtimeAnimatorChain) animator->SetRuntimeAnimatorController(runtimeAnimatorChain);
    animator->SetTrigger("Pull");
  }
  Vec3 pullTo = GrabObjectPosition ? GrabObjectPosition->position() : transform().position();
  Ref<Transform> self(&transform());
  Tween::Move(victim.transform(), pullTo, kTweenTime).SetDelay(kPullDelay).OnComplete([victimRef, self] {
    Tween::DelayedCall(kPullThrowDelay, [victimRef, self] {
      if (!victimRef || !self) return;
      Rigidbody* body = victimRef->GetComponent<Rigidbody>();
      if (!body) body = &victimRef->AddComponent<Rigidbody>();
      SetCollidersEnabled(*victimRef, true);
      body->AddForce(self->forward() * 50.0f + self->up() * 30.0f, ForceMode::Impulse);
      if (auto* animator = victimRef->GetComponent<Animator>()) {
        Log::Info("ANIMATOR");
        animator->SetTrigger("Throw");
      }
    });
  });
  Tween::DelayedCall(
      kTargetHidden,
      [this, victimRef] {
        if (victimRef) victimRef->SetActive(false);
        isChainGrabing = false;
      },
      true, this);
  engine.Destroy(&victim, kTargetRemoved);
}

}  // namespace mech
