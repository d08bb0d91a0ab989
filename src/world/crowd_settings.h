#pragma once
// The player's choice of how well the crowd (soldiers, passers-by) steers round one another:
// Low, Medium or High, stored under "CrowdAvoidance" and applied to the running navigation at
// once. Agents far from the camera keep a cheaper avoidance whatever the choice, unless the
// choice is cheaper still.
#include "platform/core/binding.h"
#include "platform/core/component.h"
#include "platform/nav/nav_types.h"

namespace mech {

class CrowdSettings : public Behaviour {
  MECH_COMPONENT(CrowdSettings, Behaviour)

 public:
  static constexpr const char* kSettingKey = "CrowdAvoidance";
  static constexpr NavAvoidance kDefault = NavAvoidance::Medium;

  CrowdSettings() { SetThinks(false); }
  // Applies the stored choice and points the crowd's far-agent test at the main camera.
  void Awake() override;
  void OnDestroy() override;

  NavAvoidance avoidanceQuality() const;
  // Stores and applies Low, Medium or High; refuses (false, nothing changed) anything else.
  bool SetAvoidanceQuality(NavAvoidance quality);
  // The stored choice, the default when none (or an unreadable one) is stored.
  static NavAvoidance Stored();
  // For the settings window, in whichever scene it opens: stores a choice and applies it to the
  // running level's crowd when there is one (the main menu has none: the next level reads it).
  // False, nothing changed, for a quality that is not Low, Medium or High.
  static bool Choose(NavAvoidance quality);
  // The choice in force: the running crowd's, else the stored one.
  static NavAvoidance Chosen();

  static void Bind(TypeBinder<CrowdSettings>& b);

 private:
  static void Apply(Engine& engine, NavAvoidance quality);
};

}  // namespace mech
