#pragma once
// The daily reminder: each start replaces the pending reminder with one that fires `Hours` later,
// so it only ever reaches a player who has stayed away that long.
#include <string>

#include "platform/core/runtime.h"

namespace mech {

class DailyNotification : public Behaviour {
  MECH_COMPONENT(DailyNotification, Behaviour)

 public:
  static constexpr int kReminderId = 1234;
  static constexpr int kRetiredId = 2;  // an older reminder's id, still cancelled

  int Hours = 0;
  std::string MessageText;

  void ScheduleCustom();

  DailyNotification() { SetThinks(false); }
  void Start() override;
  static void Bind(TypeBinder<DailyNotification>& b);
};

}  // namespace mech
