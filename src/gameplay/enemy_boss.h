#pragma once
// The robot bosses and their entrance: a fade, a short camera cutscene in slowed time on the
// boss's own set, then the fighting boss stands at its spawn point and the level plays on. The
// boss to bring is the one a wave names, else the next in the stored rotation.
#include <string>
#include <vector>

#include "foundation/singleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/runtime.h"

namespace mech {

class Camera;

// One robot boss: its cutscene set and camera moves, and the fighting boss it becomes.
struct Boss {
  bool isShake = false;
  bool isLookAt = false;
  float cutsceneDuration = 8.5f;
  float currentBigBossDeathDuration = 3.0f;
  Ref<GameObject> cutsceneObject;  // the set, with a camera among its children
  Ref<Transform> lookAtTarget;
  Prefab realObjectTemplate;
  Ref<Transform> SpawnerPosition;
  std::vector<Ref<Transform>> cameraTransforms;  // the first at the start, the second after the cut
};

class EnemyBoss : public Singleton<EnemyBoss> {
  MECH_COMPONENT(EnemyBoss, Singleton<EnemyBoss>)

 public:
  static constexpr float kEntranceTimeScale = 0.85f;
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kCutsceneAfter = 0.5f;
  static constexpr float kWarningAfter = 10.0f;

  EnemyBoss() { SetThinks(false); }
  std::vector<Boss> bosses;
  AudioClipPtr warning_sound;
  std::string EnemyBossWarningString = "WARNING: A GIANT ROBOT IS COMING";

  // The entrance of boss `bossID` (−1, or a number past the list: the stored rotation's).
  void Spawn(int bossID);
  // The fighting boss the latest entrance created (none before, or once it is gone).
  GameObject* latestBoss() const { return latestBoss_.get(); }

  static void Bind(TypeBinder<EnemyBoss>& b);

 private:
  void BeginCutscene(int bossID);
  void EndEntrance(size_t index, Ref<Camera> formCamera);
  Ref<GameObject> latestBoss_;
};

}  // namespace mech
