#pragma once
// The help overlay's screen: a canvas "Help" over the windows, the panel "UIHelp" with one row per
// action and what works it, and a close button. The rows are filled by HelpOverlay from the
// bindings in force when it opens.
namespace mech {
class Engine;
class HelpOverlay;
}  // namespace mech

namespace mech::content {

HelpOverlay& BuildHelpOverlay(Engine& engine);
// Opens the scene's help overlay, if it has one (the HUD's help buttons).
void OpenHelp();

}  // namespace mech::content
