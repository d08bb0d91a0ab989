#pragma once
// The control points of one curve of a BezeirFollow flight, kept for drawing the route while it is
// laid out; nothing reads it while the game runs.
#include <vector>

#include "platform/core/binding_json.h"
#include "platform/core/runtime.h"

namespace mech {

class Route : public Behaviour {
  MECH_COMPONENT(Route, Behaviour)

 public:
  Route() { SetThinks(false); }

  std::vector<Ref<Transform>> controlPoints;
  Vec2 gizmosPosition{0.0f};

  static void Bind(TypeBinder<Route>& b) {
    b.Field("controlPoints", &Route::controlPoints).Field("gizmosPosition", &Route::gizmosPosition);
  }
};

}  // namespace mech
