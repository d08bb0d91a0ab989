#pragma once
// Keys and axes to flight commands, for a jet flown without the game's own input routing (test
// scenes, demos): the stick from Horizontal and inverted Vertical, heading turned by Horizontal,
// Fire1 held launches, Fire2 switches weapon, C switches the camera view, LeftShift boosts.
#include <functional>
#include <string>

#include "platform/core/component.h"

namespace mech {

class FlightController;

class FlightInput : public Behaviour {
  MECH_COMPONENT(FlightInput, Behaviour)

 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string boostKey = "LeftShift";
  std::string viewKey = "C";
  std::string fireButton = "Fire1";
  std::string switchButton = "Fire2";
  // True: nothing is read this frame.
  std::function<bool()> inputBlockHook;

  static void Bind(TypeBinder<FlightInput>& b);

 protected:
  void Awake() override;
  void Update() override;

 private:
  Ref<FlightController> flight_;
};

}  // namespace mech
