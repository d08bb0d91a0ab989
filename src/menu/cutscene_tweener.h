#pragma once
// Flies a camera through a list of shots, one after another: each shot moves the camera from its
// starting point to its ending point over its duration, fading in from black at its start and out
// to black over its last tenth. It may start at a random shot and may wrap round for ever.
//
// The step to the next shot is a delayed call owned by this component: deactivating the object
// does not stop it, destroying the object (a scene load) does.
#include <vector>

#include "platform/core/runtime.h"
#include "platform/ui/image.h"

namespace mech {

// One shot of a fly-through.
struct Cutscene {
  Ref<Transform> startingTransform;
  Ref<Transform> endingTransform;
  float duration = 5.0f;
};

class CutsceneTweener : public Behaviour {
  MECH_COMPONENT(CutsceneTweener, Behaviour)

 public:
  CutsceneTweener() { SetThinks(false); }
  bool isRandom = true;
  bool isLoop = true;
  Ref<GameObject> cameraObject;
  Ref<Image> fadeImage;
  std::vector<Cutscene> cutscenes;

  int sceneIndex() const { return sceneIndex_; }
  // Shots started so far (a shot played again counts again).
  int shotsStarted() const { return shotsStarted_; }

  void OnEnable() override;
  void OnDisable() override;
  static void Bind(TypeBinder<CutsceneTweener>& b);

 private:
  void NextShot();
  void ShowShot(size_t index);
  void StopCameraTweens();
  int sceneIndex_ = -1;
  int shotsStarted_ = 0;
};

}  // namespace mech
