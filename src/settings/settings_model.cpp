/*
 * Publishes the rows of the settings table as named properties, so a new row of a known kind
 * appears here without further code. Reads go to the driven system and writes go through Change;
 * the model keeps no copy of a value. Opening and closing are passed to the window, and do nothing
 * when none is set.
 */
#include "settings/settings_model.h"

#include <cmath>
#include <cstdio>

#include "platform/core/binding_json.h"
#include "platform/core/display.h"
#include "settings/player_settings.h"
#include "settings/settings_window.h"

namespace mech {

void SettingsModel::Open() {
  if (window) window->Open();
}

void SettingsModel::Close() {
  if (window) window->Close();
}

void SettingsModel::ResetToDefaults() { settings::ResetAll(); }

void SettingsModel::Bind(TypeBinder<SettingsModel>& b) {
  for (const settings::Setting& s : settings::All()) {
    const std::string field(s.field);
    // The accessors outlive this loop, so they keep the row's address, which stays valid because
    // the table is static and constant.
    const settings::Setting* setting = &s;
    // Toggles travel as booleans, percents as fractions (0.8 for 80%), sizes as pixels.
    switch (s.kind) {
      case settings::Kind::Toggle:
        b.Property(
            field, [setting](SettingsModel&) { return settings::Value(*setting) != 0; },
            [setting](SettingsModel&, bool v) { settings::Change(*setting, v ? 1 : 0); });
        break;
      case settings::Kind::Percent:
        b.Property(
            field, [setting](SettingsModel&) { return static_cast<float>(settings::Value(*setting)) / 100.0f; },
            [setting](SettingsModel&, float v) {
              // Rounded, not cut off: 0.29 as a float times 100 comes to just under 29 and would
              // otherwise become 28.
              settings::Change(*setting, static_cast<int32_t>(std::lround(static_cast<double>(v) * 100.0)));
            });
        break;
      case settings::Kind::Pixels:
        b.Property(
            field, [setting](SettingsModel&) { return settings::Value(*setting); },
            [setting](SettingsModel&, int v) { settings::Change(*setting, v); });
        break;
    }
  }
  b.Property(
       "resolution",
       [](SettingsModel&) {
         return DisplayMode{Display::current().width, Display::current().height}.Text();
       },
       [](SettingsModel&, std::string text) {
         int w = 0, h = 0;
         char tail = 0;
         // The extra %c catches anything after the height: "1280x720" fills two values and passes,
         // while "1280x720p" fills three and "1280" only one, so both are refused.
         if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2)
           throw BindingError("resolution takes WIDTHxHEIGHT, for example 1280x720");
         // The range is applied by the call, so 100x100 is taken as 640x360 and not refused.
         settings::ChangeWindowSize(w, h);
       })
      .ReadOnly("resolutions",
                [](SettingsModel&) {
                  std::vector<std::string> modes;
                  for (const DisplayMode& m : Display::Modes()) modes.push_back(m.Text());
                  return modes;
                })
      .ReadOnly("isOpen", [](SettingsModel& m) { return m.window && m.window->isOpen(); })
      .Field("window", &SettingsModel::window)
      .Op("Open", &SettingsModel::Open)
      .Op("Close", &SettingsModel::Close)
      .Op("ResetToDefaults", &SettingsModel::ResetToDefaults);
}

}  // namespace mech
