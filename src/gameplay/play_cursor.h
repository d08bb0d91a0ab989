#pragma once
// Asks for the captured pointer while there is play to look round in: on a level, while it is in
// play and not paused; on a test ground, whenever the game runs. Anything that stands the game
// still (pause, the objective card, level-end windows, the advert countdown, a full-screen
// advert, the help overlay) releases it through the time scale; the console and the help overlay
// also hold it free (CursorCapture::Hold). Leaving the scene lets it go.
#include "platform/core/runtime.h"

namespace mech {

class PlayCursor : public Behaviour {
  MECH_COMPONENT(PlayCursor, Behaviour)

 public:
  bool needsLevelInPlay = true;  // false: the test grounds, where there is no level

  bool Wants() const;
  void Update() override;
  void OnDisable() override;
  static void Bind(TypeBinder<PlayCursor>& b);
};

}  // namespace mech
