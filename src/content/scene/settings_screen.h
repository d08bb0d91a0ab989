#pragma once
// The settings window, the same in every scene that offers it: a canvas "Settings" above the
// scene's own windows with the SettingsModel, and under it the window UISettings (shut until
// opened) with its pages of rows: AUDIO, DISPLAY, CONTROLS, INTERFACE.
namespace mech {
class Engine;
class GameObject;
class SettingsWindow;
}  // namespace mech

namespace mech::content {

SettingsWindow& BuildSettingsWindow(Engine& engine);
// A test ground's way in: the window, a SETTINGS button in the top-right corner and the F10 key.
void AddTestGroundSettings(Engine& engine);

}  // namespace mech::content
