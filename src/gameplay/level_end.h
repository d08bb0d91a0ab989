#pragma once
// The end of a level: the slow-motion last-bullet view of the deciding kill, the level-won
// sequence with its celebration, level complete and level fail with their windows.
#include "gameplay/gameplay_concern.h"

namespace mech {

class LevelEnd : public GameplayConcern {
  MECH_COMPONENT(LevelEnd, GameplayConcern)

 public:
  LevelEnd() { SetThinks(false); }

  Ref<Transform> currentBulletSpawn;  // where the last bullet is launched from afar
  Ref<GameObject> currentLastBulletCamera;
  float currentBigBossDeathDuration = 0.0f;

  // The deciding kill in slow motion: a bullet with its own camera from afar, a camera at the
  // enemy's chest up close; then the level-won sequence.
  void LastBullet(GameObject* enemy, const Vec3& hitPosition);
  // Back to the robot form (when needed), then LevelComplete.
  void ShowTransformationOnComplete();
  // The fade of FadeImage to clear over `duration` real seconds.
  void FadeInFadeOut(float duration);
  void LevelComplete();
  void LevelFail();
  bool levelEndWindowShown() const { return levelEndWindowShown_; }

  static void Expose(ConcernBinder<LevelEnd>& b);

 private:
  void LastBulletFromAfar(GameObject* enemy, const Vec3& hitPosition);
  void LastBulletCloseUp(GameObject* enemy, const Vec3& hitPosition);
  void FadeLevelComplete();
  void DancingRobots();
  void LevelEndManager(GameObject* levelEndWindow);
  void TurnOffCameras();
  void DisableCameras();
  bool levelEndWindowShown_ = false;
};

}  // namespace mech
