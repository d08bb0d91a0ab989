/*
 * Flies a bullet at its target in two stages and hands its camera over on the way. SetAttributes
 * stores the target and hit point that the later steps read, then starts a slow creep. FixedUpdate
 * measures the distance left and frees the camera once it is short enough, while
 * TravelTowardsEnemy replaces the creep with the final flight, whose end calls Death on a Patrol
 * target.
 */
#include "player/bullet.h"

#include "platform/anim/legacy_animation.h"
#include "platform/core/binding_json.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "world/patrol.h"

namespace mech {
namespace {
void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void Bullet::Bind(TypeBinder<Bullet>& b) {
  b.Field("cam", &Bullet::cam)
      .Field("targetEnemy", &Bullet::targetEnemy)
      .Field("camStopDistance", &Bullet::camStopDistance)
      .Field("bulletMesh", &Bullet::bulletMesh)
      .Field("bulletTailObject", &Bullet::bulletTailObject)
      .ReadOnly("isCamSeparated", [](Bullet& c) { return c.isCamSeparated(); })
      .ReadOnly("hitPos", [](Bullet& c) { return c.hitPos(); })
      .Op("SetAttributes", &Bullet::SetAttributes)
      .Op("ActiveTrail", &Bullet::ActiveTrail)
      .Op("DropBulletPart", &Bullet::DropBulletPart)
      .Op("SetTimeScale", &Bullet::SetTimeScale)
      .Op("TravelTowardsEnemy", &Bullet::TravelTowardsEnemy);
}

void Bullet::Start() {
  // The clip runs on game time; scaled up by the slow motion it plays at its authored pace.
  if (auto* anim = GetComponent<Animation>()) {
    // Read once, so a later change of time scale is not followed. At 0.2 the clip runs at speed 5;
    // at zero the division is skipped and the speed is 1.
    float scale = Time::timeScale();
    anim->SetSpeed(kClipName, scale > 0.0f ? 1.0f / scale : 1.0f);
    anim->Play(kClipName);
  }
  Ref<GameObject> mesh = bulletMesh;
  Tween::DelayedCall(
      0.2f, [mesh] { Show(mesh, true); }, true, this);
}

void Bullet::SetAttributes(GameObject* hit, const Vec3& hitPosition) {
  targetEnemy = Ref<GameObject>(hit);
  hitPos_ = hitPosition;
  Vec3 from = transform().position();
  Vec3 toHit = hitPos_ - from;
  float lengthToHit = glm::length(toHit);
  Vec3 u = lengthToHit > 1e-5f ? toHit / lengthToHit : transform().forward();
  // The direction comes from the hit point, but the length from the target's own position when
  // there is one.
  float d = hit ? glm::distance(from, hit->transform().position()) : lengthToHit;
  // Guards the 10 / d below; the target and hit point are already stored by now.
  if (d <= 1e-5f) return;
  // Covers about a eleventh of the way: with d = 11 it moves 1 unit in about 0.91 seconds.
  Tween::Move(transform(), from + u * (d - d / 1.1f), 10.0f / d).SetEase(Ease::Linear).SetOwner(this);
}

void Bullet::FixedUpdate() {
  if (!targetEnemy) return;
  Vec3 p = transform().position();
  // The bullet's nose is modelled along its back axis, so it faces away from its goal.
  transform().LookAt(2.0f * p - hitPos_);
  distance_ = glm::distance(p, hitPos_);
  if (distance_ < camStopDistance && !isCamSeparated_) SeparateCamera();
}

// Runs once, as the flag is set even without a camera. The clip stops first because it would go on
// swinging the camera.
void Bullet::SeparateCamera() {
  isCamSeparated_ = true;
  if (auto* anim = GetComponent<Animation>()) anim->Stop();
  if (cam) {
    Transform& c = cam->transform();
    c.SetParent(nullptr, true);
    c.SetPosition(transform().position());
    Camera* camera = cam.get();
    Tween::To(
        *camera, [camera] { return camera->fieldOfView; }, [camera](float v) { camera->fieldOfView = v; }, 80.0f, 2.0f)
        .SetUpdate(true);
  }
  Show(bulletTailObject, false);
}

void Bullet::ActiveTrail() { Show(bulletTailObject, true); }

// Zero shows the end part, any other number the middle one.
void Bullet::DropBulletPart(int no) { Show(no != 0 ? middlePart_Particle : endPart_Particle, true); }

void Bullet::SetTimeScale(float) {}

void Bullet::TravelTowardsEnemy() {
  // The slow creep of SetAttributes would pull the bullet back once this flight ended.
  Tween::Kill(transform());
  Tween::Move(transform(), hitPos_, 1.0f).SetEase(Ease::Linear).SetUpdate(true).SetOwner(this).OnComplete([this] {
    if (targetEnemy)
      if (auto* soldier = targetEnemy->GetComponent<Patrol>()) soldier->Death();
    if (cam) {
      // Falls back to the hit point when the target is gone by the time the flight ends.
      Vec3 enemyAt = targetEnemy ? targetEnemy->transform().position() : hitPos_;
      Tween::LookAt(cam->transform(), enemyAt, 1.0f).SetUpdate(true);
    }
    Show(bulletMesh, false);
  });
}

// Once detached, the camera is no longer switched off along with the bullet, so it is done here.
void Bullet::OnDisable() {
  if (cam && cam->gameObject().activeSelf()) cam->gameObject().SetActive(false);
}

}  // namespace mech
