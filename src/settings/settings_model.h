#pragma once
// The settings as fields, for the automation protocol and anything else that reads or changes
// them by name (`SettingsModel.musicVolume`): each reads the system it drives, and a write goes
// through the settings table, so it is applied at once and stored. It sits on the settings
// canvas, which stays active while the window UISettings is shut, and opens and closes it.
#include "platform/core/component.h"

namespace mech {

class SettingsWindow;

class SettingsModel : public Component {
  MECH_COMPONENT(SettingsModel, Component)

 public:
  Ref<SettingsWindow> window;

  void Open();
  void Close();
  void ResetToDefaults();
  static void Bind(TypeBinder<SettingsModel>& b);
};

}  // namespace mech
