#pragma once
// The countdown on the badge of the next daily bonus: the time left until a whole day has passed
// since the last bonus, written each frame into the menu's current countdown label. It also keeps
// the measured time since that bonus fresh, so the flag that allows an offer rises on time.
#include <string>

#include "platform/core/runtime.h"

namespace mech {

class MainMenuController;
class Text;

class RewardRemainingTime : public Behaviour {
  MECH_COMPONENT(RewardRemainingTime, Behaviour)

 public:
  void ResetTime();
  // The label as the badge shows it: hours, minutes and seconds left, plain decimals.
  std::string Label() const;

  void Start() override;
  void Update() override;
  static void Bind(TypeBinder<RewardRemainingTime>& b);

 private:
  int TotalHours = 24;
  int TotalMinutes = 59;
  int TotalSeconds = 60;
  int currentHours = 0;
  int currentMinutes = 0;
  int currentSeconds = 0;
  int lastH_ = 0, lastM_ = 0, lastS_ = 0;  // the previous frame's measurement
  Ref<MainMenuController> menu_;
  // What was last written, and where: the label is only written when one of these changes.
  struct Written {
    const Text* label = nullptr;
    int h = 0, m = 0, s = 0;
    bool operator==(const Written&) const = default;
  };
  Written written_;
  std::string writtenText_;
};

}  // namespace mech
