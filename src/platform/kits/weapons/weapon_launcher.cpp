/*
 * Turns an aiming ray into a locked target, a fired projectile and a crosshair position. Update
 * picks the camera first, because the lock cone is measured along its direction, and then keeps,
 * drops or builds up the lock. Shoot runs when called and uses whatever target and camera are set
 * at that moment. LateUpdate places the crosshair from the same state, so it shows the lock
 * decided in that frame's Update.
 */
#include "platform/kits/weapons/weapon_launcher.h"

#include <algorithm>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/kits/weapons/object_pool.h"
#include "platform/kits/weapons/projectile.h"
#include "platform/kits/weapons/projectile_damage.h"
#include "platform/kits/weapons/tagged_objects.h"
#include "platform/kits/weapons/weapon_targets.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace mech {

GameObject& WeaponLauncher::ownerObject() const { return owner ? *owner : transform().root().gameObject(); }

Vec3 WeaponLauncher::aimOrigin() const { return muzzle ? muzzle->position() : transform().position(); }

// With a camera this is the camera's direction while aimOrigin stays at the muzzle, so the lock
// cone starts at the weapon but points where the player looks.
Vec3 WeaponLauncher::aimDirection() const {
  if (aimFromCamera && currentCamera) return currentCamera->transform().forward();
  return muzzle ? muzzle->forward() : transform().forward();
}

float WeaponLauncher::lockProgress() const {
  if (target) return 1.0f;
  if (!candidate_) return 0.0f;
  return lockTime > 0.0f ? std::min(1.0f, lockTimer_ / lockTime) : 1.0f;
}

void WeaponLauncher::RefreshCamera() {
  Camera* cam = camera.get();
  if (!cam)
    if (const auto& hook = HookTable::Get(gameObject().engine(), cameraHook)) cam = hook(*this);
  if (!cam) cam = Camera::main();
  currentCamera = cam;
}

// Both limits are inclusive. An object closer than 1e-4 has no usable direction and counts as dead
// centre. `angle` is written only when the result is true, so callers must not read it otherwise.
bool WeaponLauncher::InCone(const GameObject& go, const Vec3& origin, const Vec3& dir, float* angle) const {
  if (!go.activeInHierarchy() || go.destroyRequested()) return false;
  Vec3 to = go.transform().position() - origin;
  float dist = glm::length(to);
  if (dist > lockRange) return false;
  float a = dist < 1e-4f ? 0.0f : AngleBetween(dir, to);
  if (a > lockAngle) return false;
  if (angle) *angle = a;
  return true;
}

GameObject* WeaponLauncher::BestCandidate() const {
  Vec3 origin = aimOrigin();
  Vec3 dir = aimDirection();
  const GameObject& me = ownerObject();
  auto& tagged = gameObject().engine().System<TaggedObjects>();
  GameObject* best = nullptr;
  float bestAngle = 1e9f;
  for (const std::string& tag : targetTags)
    for (const Ref<GameObject>& ref : tagged.With(tag)) {
      GameObject* go = ref.get();
      // The tag list was gathered earlier in the frame, so an object may since have been destroyed
      // or given another tag; both are checked again here.
      if (!go || !go->CompareTag(tag) || IsPartOf(*go, &me)) continue;
      float a;
      if (InCone(*go, origin, dir, &a) && a < bestAngle) best = go, bestAngle = a;
    }
  return best;
}

void WeaponLauncher::Unlock() {
  target.reset();
  candidate_.reset();
  lockTimer_ = 0.0f;
}

void WeaponLauncher::Update() {
  RefreshCamera();
  if (!lockOn) return;
  if (target) {
    if (InCone(*target, aimOrigin(), aimDirection(), nullptr)) return;
    Unlock();
  }
  target.reset();  // a destroyed target reads as none but still holds its handle
  GameObject* best = BestCandidate();
  if (const auto& hook = HookTable::Get(gameObject().engine(), targetHook)) best = hook(*this, best);
  // A change of candidate restarts the timer, so lock time is never carried from one object to
  // another. With lockTime 0.5 and frames of 0.125 s, the first frame sets 0 and the fourth one
  // after it reaches 0.5 and locks.
  if (best != candidate_.get()) {
    candidate_ = best;
    lockTimer_ = 0.0f;
    if (!best) return;
  } else if (best) {
    lockTimer_ += Time::deltaTime();
  }
  // With lockTime 0 a new candidate locks in the frame it is found. The hook's choice is not
  // tested against the cone here, but the next Update drops it if it lies outside.
  if (best && lockTimer_ >= lockTime) target = best;
}

bool WeaponLauncher::Shoot() {
  if (!isActiveAndEnabled() || !projectile) return false;
  if (!infiniteAmmo && ammo <= 0) return false;
  float now = Time::time();
  if (now < nextShotTime_) return false;
  // The refusals above come first, so a denied shot costs neither ammunition nor waiting time. A
  // fireRate of 4 gives a 0.25 s wait; 0 or less gives none.
  nextShotTime_ = now + (fireRate > 0.0f ? 1.0f / fireRate : 0.0f);
  if (!infiniteAmmo) ammo--;
  // Shoot may be called before the first Update has chosen a camera.
  if (!currentCamera) RefreshCamera();

  Vec3 origin = aimOrigin();
  Vec3 dir;
  if (target) {
    dir = target->transform().position() + targetAimOffset - origin;
  } else if (aimFromCamera && currentCamera) {
    // Aim where the camera's centre line meets the world, so shots from an offset muzzle still
    // land under the crosshair.
    Transform& cam = currentCamera->transform();
    Vec3 point = cam.position() + cam.forward() * aimDistance;
    // The first hit outside the owner wins, so this relies on hits arriving nearest first. If none
    // qualifies, the point aimDistance ahead stands.
    for (const RaycastHit& h :
         Physics::RaycastAll(cam.position(), cam.forward(), aimDistance, kAllLayers, QueryTriggers::Ignore)) {
      if (h.collider && !IsPartOf(h.collider->gameObject(), &ownerObject())) {
        point = h.point;
        break;
      }
    }
    dir = point - origin;
  } else {
    dir = muzzle ? muzzle->forward() : transform().forward();
  }
  // A target right at the muzzle gives a zero vector, which cannot be normalised.
  if (glm::length(dir) < 1e-5f) dir = transform().forward();
  dir = glm::normalize(dir);
  if (spread > 0.0f) {
    // Pitch and yaw are drawn separately and applied in the frame of the aim, so a spread of 2
    // turns the shot by up to 2 degrees on each axis, whichever way it points.
    Quat jitter = FromEuler({Random::Range(-spread, spread), Random::Range(-spread, spread), 0.0f});
    dir = LookRotation(dir) * jitter * kForward;
  }

  Quat rot = LookRotation(dir);
  GameObject& shot = usePool && !projectile.name.empty()
                         ? gameObject().engine().System<ObjectPools>().For(projectile).Get(origin, rot)
                         : gameObject().engine().Instantiate(projectile, origin, rot);
  GameObject& firedBy = ownerObject();
  if (auto* mover = shot.GetComponent<Projectile>()) {
    mover->Launch(&firedBy, target.get(), dir);
  } else if (auto* dmg = shot.GetComponent<ProjectileDamage>()) {
    dmg->Launch(&firedBy);
  }
  shotsFired_++;
  Ref<GameObject> shotRef(&shot);
  // Iterating over a copy lets a listener change onFire during the loop, and the Ref stops the
  // calls once a listener has destroyed the shot.
  for (auto& listener : std::vector(onFire))
    if (shotRef) listener(*this, *shotRef);
  return true;
}

void WeaponLauncher::ShowAimingDisplay(bool show) {
  showAimingDisplay = show;
  // A disabled launcher gets no LateUpdate to hide the display again, so it must not be shown
  // here.
  if (aimingDisplay) aimingDisplay->SetActive(show && isActiveAndEnabled());
}

void WeaponLauncher::LateUpdate() {
  aimScreenPoint_ = Vec3(0.0f, 0.0f, -1.0f);
  if (currentCamera) {
    // Without a target the point lies at the shorter of the two ranges, 150 with the default 500
    // and 150.
    Vec3 world = target ? target->transform().position() + targetAimOffset
                        : aimOrigin() + aimDirection() * std::min(aimDistance, lockRange);
    aimScreenPoint_ = currentCamera->WorldToScreenPoint(world);
  }
  if (!aimingDisplay) return;
  bool visible = showAimingDisplay && aimScreenPoint_.z > 0.0f;
  if (aimingDisplay->activeSelf() != visible) aimingDisplay->SetActive(visible);
  // The crosshair is laid out in screen pixels from the bottom-left corner of its parent.
  if (auto* rt = aimingDisplay->GetComponent<RectTransform>(); rt && visible) {
    rt->SetAnchors(Vec2(0.0f), Vec2(0.0f));
    rt->SetAnchoredPosition(Vec2(aimScreenPoint_));
  }
}

void WeaponLauncher::OnDisable() {
  if (aimingDisplay) aimingDisplay->SetActive(false);
}

void WeaponLauncher::Bind(TypeBinder<WeaponLauncher>& b) {
  b.Field("fireRate", &WeaponLauncher::fireRate)
      .Field("ammo", &WeaponLauncher::ammo)
      .Field("infiniteAmmo", &WeaponLauncher::infiniteAmmo)
      .Field("lockOn", &WeaponLauncher::lockOn)
      .Field("targetTags", &WeaponLauncher::targetTags)
      .Field("lockRange", &WeaponLauncher::lockRange)
      .Field("lockAngle", &WeaponLauncher::lockAngle)
      .Field("lockTime", &WeaponLauncher::lockTime)
      .Field("target", &WeaponLauncher::target)
      .Field("aimFromCamera", &WeaponLauncher::aimFromCamera)
      .Field("showAimingDisplay", &WeaponLauncher::showAimingDisplay)
      .Field("spread", &WeaponLauncher::spread)
      .ReadOnly("lockProgress", [](WeaponLauncher& l) { return l.lockProgress(); })
      .ReadOnly("shotsFired", [](WeaponLauncher& l) { return l.shotsFired(); })
      .ReadOnly("currentCamera", [](WeaponLauncher& l) { return l.currentCamera; })
      .Op("Shoot", &WeaponLauncher::Shoot)
      .Op("Fire", &WeaponLauncher::Fire)
      .Op("Unlock", &WeaponLauncher::Unlock)
      .Op("ShowAimingDisplay", &WeaponLauncher::ShowAimingDisplay)
      .Op("AddAmmo", &WeaponLauncher::AddAmmo);
}

}  // namespace mech
