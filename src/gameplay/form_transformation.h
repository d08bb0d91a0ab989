#pragma once
// Changing form in play: the four form buttons (and keys 1-4), the transformation object played
// where the player stands, the camera flight from the old form's camera to the change's own and on
// to the new form's, and the new form placed with the old one's health. When the level has just
// been won, the same change turns the player back into the robot under a slow orbiting camera.
#include "foundation/game_types.h"
#include "gameplay/gameplay_concern.h"

namespace mech {

class Button;
class Camera;
class MeshRenderer;
struct PlayerGroup;

class FormTransformation : public GameplayConcern {
  MECH_COMPONENT(FormTransformation, GameplayConcern)

 public:
  // From the start of a change until control is back (the soldiers hold their fire meanwhile).
  // A level-won change never clears it.
  bool isTransforming = false;

  // The four form buttons' operations.
  void MakeMeARobot();
  void MakeMeACar();
  void MakeMeAJet();
  void MakeMeAnAnimal();
  // Flashes the transformation overlay `duration` real seconds from now, for 0.4 s.
  void TransformationFade(float duration);

  // Hides the HUD, places the spawn marker for the new form, then transforms.
  void ChangePlayer(PlayerType newPlayerType);
  // The change itself; answers whether it went ahead (it does not for a form pair the robot does
  // not offer, or with no camera to start from: the current form then stays in play).
  bool TweenTransformation(PlayerType currentType, PlayerType nextType);
  Vec3 GetOffset(PlayerType type) const;
  bool IsConversionAvailable(PlayerType type) const;
  void SetConversionUI();
  void SetConversionButton(Button* button, bool isAvailable);
  void SetCameraConfigurations(PlayerType type);

  // The camera of the flight while one is out (null otherwise).
  Ref<GameObject> transformationCamera;
  // The pivot the level-won orbit turns.
  Ref<GameObject> orbitPivot;

  void Update() override;
  // The level-won orbit gives the screen up to the celebration's camera as soon as that shows.
  void LateUpdate() override;
  static void Expose(ConcernBinder<FormTransformation>& b);

 private:
  // The group that turns form `from` (or the form in play) into `to`; null when it offers none.
  const PlayerGroup* GroupOf(PlayerType from, PlayerType to) const;
  const PlayerGroup* CurrentGroup(PlayerType to) const;
  void MakeMe(PlayerType target, float overlayDelay);
  void SetSpawnFlags(PlayerType target);
  // The change cannot go ahead: the current form stays, seen through its own camera, with the HUD.
  void KeepCurrentForm(PlayerType currentType);
  // The end of the flight: control to the new form.
  void HandOver(int id, Ref<Camera> targetCamera, Ref<Camera> finalTarget, PlayerType oldType);
  void ReadKeys();
  // What the camera swings round on its way: the middle of the change.
  Vec3 flightCentre_{0.0f};
  // Counts the changes begun, so that a hand-over due for one that was taken over does nothing.
  int changeId_ = 0;
  Ref<GameObject> changeObject_;  // the transformation object of the latest change
};

}  // namespace mech
