/*
 * Combines the game's wish, the named holds and the touch layer, all kept in the shared
 * InputState, into a capture answer worked out afresh on each call.
 */
#include "platform/input/cursor_capture.h"

#include "platform/input/input_state.h"

namespace mech {

void CursorCapture::SetWanted(bool wanted) {
  EnsureInputSystem();
  GlobalInput().cursorWanted = wanted;
}

bool CursorCapture::wanted() { return GlobalInput().cursorWanted; }

void CursorCapture::Hold(const std::string& who, bool holdFree) {
  EnsureInputSystem();
  // Releasing a name that holds nothing changes nothing.
  if (holdFree)
    GlobalInput().cursorHolds.insert(who);
  else
    GlobalInput().cursorHolds.erase(who);
}

bool CursorCapture::held(const std::string& who) { return GlobalInput().cursorHolds.count(who) > 0; }

bool CursorCapture::captured() {
  const InputState& s = GlobalInput();
  return s.cursorWanted && s.cursorHolds.empty() && !s.touchLayerShown;
}

}  // namespace mech
