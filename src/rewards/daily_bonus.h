#pragma once
// The daily bonus calendar on the main menu: which day is offered when, the panel with the day
// buttons, and what taking a day's bonus grants.
#include <string>
#include <vector>

#include "platform/core/binding_json.h"
#include "platform/core/runtime.h"
#include "platform/ui/ui.h"

namespace mech {

enum class BonusType { Coins = 0, Car = 1, UnlockEverything = 2 };

class DailyBonus : public Behaviour {
  MECH_COMPONENT(DailyBonus, Behaviour)

 public:
  struct Bonus {
    BonusType bonusType = BonusType::Coins;
    int integer = 0;  // coins of a Coins bonus
    Ref<Button> bonusButton;
  };

  static constexpr float kDecideAfterSeconds = 1.0f;
  static constexpr float kPulseScale = 1.075f;
  static constexpr float kPulseSeconds = 1.0f;
  static constexpr float kOtherDaysAlpha = 0.67f;

  Ref<GameObject> dailyBonusUIObject;
  std::vector<Bonus> dailyBonuses;
  int currentBonus = 0;

  void GiveBonus(int bonusID);
  // Back to the first day: the number cleared, the last time deleted, and the offer decided again.
  void ResetDailyBonus();

  DailyBonus() { SetThinks(false); }
  void Start() override;
  static void Bind(TypeBinder<DailyBonus>& b);

 private:
  Sequence Decide();
  Sequence ShowPanel();
  void ArrangeButtons();
  // The colour each image of a day's button was made with: the arrangement tints it, as a white
  // tint over a picture would, instead of painting over the design.
  struct Tinted {
    Ref<Image> image;
    Color base;
  };
  std::vector<std::vector<Tinted>> tinted_;
  Ref<GameObject> consentDialog_;  // what the panel waits for, found as it is about to show
};

const char* BonusTypeName(BonusType t);

}  // namespace mech

MECH_ENUM_NAMES(mech::BonusType, "Coins", "Car", "UnlockEverything")

namespace mech {
template <>
struct Convert<DailyBonus::Bonus> {
  static Json To(const DailyBonus::Bonus& b) {
    return Json{{"bonusType", ToJson(b.bonusType)}, {"integer", b.integer}, {"bonusButton", ToJson(b.bonusButton)}};
  }
  static DailyBonus::Bonus From(const Json& j) {
    DailyBonus::Bonus b;
    if (j.contains("bonusType")) b.bonusType = FromJson<BonusType>(j["bonusType"]);
    if (j.contains("integer")) b.integer = FromJson<int>(j["integer"]);
    if (j.contains("bonusButton")) b.bonusButton = FromJson<Ref<Button>>(j["bonusButton"]);
    return b;
  }
};
}  // namespace mech
