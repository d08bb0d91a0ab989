#pragma once
// Measures the time since the last daily bonus. One instance lives for the whole run: the first
// one made keeps itself across scene loads, and the copy each later main-menu load brings along
// measures once and removes itself.
#include <cstdint>
#include <string>

#include "platform/core/runtime.h"
#include "platform/store/date_time.h"

namespace mech {

class TimeManagement : public Behaviour {
  MECH_COMPONENT(TimeManagement, Behaviour)

 public:
  TimeManagement() { SetThinks(false); }
  static inline Ref<TimeManagement> instance;

  DateTime currentDate;
  TimeSpan bonusTimeDifference;

  // Measures again; at a whole day or more since the last bonus, a bonus may be offered again.
  void GetTheTimeDifference();

  void Awake() override;
  static void Bind(TypeBinder<TimeManagement>& b);

 private:
  // The stored keys as last read, and the store's revision they were read at.
  uint64_t readAt_ = 0;
  bool lastTimePresent_ = false;
  std::string lastTimeText_;
  int dontShowAgain_ = 1;
};

}  // namespace mech
