#pragma once
// The launch point of the final shot: it rides with the view of whichever form is being played,
// so the last bullet leaves from where the player was looking, and stays put once the level is
// decided.
#include "platform/core/runtime.h"

namespace mech {

class LastBulletSpawnPoint : public Behaviour {
  MECH_COMPONENT(LastBulletSpawnPoint, Behaviour)

 public:
  // How far ahead of the view the bullet starts, so that the camera does not begin inside it.
  float ahead = 2.0f;
  void LateUpdate() override;
};

}  // namespace mech
