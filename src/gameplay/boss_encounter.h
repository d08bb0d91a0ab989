#pragma once
// The boss wave that ends a level (and comes every fifteen kills on an endless one): a warning
// banner over a letterboxed cutscene state, then the level's boss: a tank or a helicopter at a
// spawn point, police cars, a parachute drop, or a robot boss brought in by EnemyBoss.
//
// Times are real seconds from the call: the banner shows at once and goes at 12 s; a vehicle
// arrives at 5 s and the player's HUD comes back at 11.5 s; the parachute drop runs from 5 s to
// 13 s; a robot boss's entrance starts at 3 s. Whatever holds the boss's place in the controller
// for a wave without a vehicle is cleared at 25 s.
#include <string>

#include "foundation/game_types.h"
#include "gameplay/gameplay_concern.h"

namespace mech {

class BossEncounter : public GameplayConcern {
  MECH_COMPONENT(BossEncounter, GameplayConcern)

 public:
  enum class Special { None, Tank, Helicopter, Police, Parachute, Robot };

  static constexpr float kRobotEntranceAt = 3.0f;
  static constexpr float kArrivalAt = 5.0f;
  static constexpr float kHudBackAt = 11.5f;
  static constexpr float kBannerGoneAt = 12.0f;
  static constexpr float kParachuteEndsAt = 13.0f;
  static constexpr float kPlaceholderClearedAt = 25.0f;
  static constexpr int kPoliceCars = 2;

  BossEncounter() { SetThinks(false); }

  void SpawnBossEnemies();
  // The banner text of each wave.
  static std::string BannerText(Special special, const std::string& robotWarning);
  // What the latest wave brought (None before the first).
  Special lastSpecial() const { return lastSpecial_; }

  static void Expose(ConcernBinder<BossEncounter>& b);

 private:
  void Arrive(Special special, Ref<Transform> point, Ref<GameObject> marker);
  void EndWaveCutscene();
  Special lastSpecial_ = Special::None;
};

}  // namespace mech

MECH_ENUM_NAMES(mech::BossEncounter::Special, "None", "Tank", "Helicopter", "Police", "Parachute", "Robot")
