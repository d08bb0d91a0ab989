#pragma once
// The final shot's bullet and its camera. The bullet creeps towards the deciding enemy in slow
// motion while its clip swings the camera around it; the clip's TravelTowardsEnemy event sends it
// the rest of the way in one real second. Near the hit point the camera lets go of the bullet and
// stays behind to watch the enemy fall.
#include "platform/core/runtime.h"

namespace mech {

class Camera;

class Bullet : public Behaviour {
  MECH_COMPONENT(Bullet, Behaviour)

 public:
  static constexpr const char* kClipName = "BulletCamModified_Final";

  Ref<Camera> cam;
  Ref<GameObject> targetEnemy;
  float camStopDistance = 3.0f;
  Ref<GameObject> bulletMesh;
  Ref<GameObject> bulletTailObject;
  Ref<GameObject> endPart_Particle, middlePart_Particle;

  void SetAttributes(GameObject* hit, const Vec3& hitPosition);
  // Clip events.
  void ActiveTrail();
  void DropBulletPart(int no);
  void SetTimeScale(float t);
  void TravelTowardsEnemy();

  bool isCamSeparated() const { return isCamSeparated_; }
  const Vec3& hitPos() const { return hitPos_; }

  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;
  static void Bind(TypeBinder<Bullet>& b);

 private:
  void SeparateCamera();
  Vec3 hitPos_{0.0f};
  float distance_ = 0.0f;
  bool isCamSeparated_ = false;
};

}  // namespace mech
