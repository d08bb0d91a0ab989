#pragma once
// The help overlay: every action with the controls bound to it now, so after a rebind it names the
// new key. The help key (F1, H) or the HUD's help button opens it; the help key or Escape closes
// it. Over a running game it stands the game still (time scale 0.0001) and gives the time scale
// back when it closes; over a paused or frozen one it changes nothing. While it is open the
// pointer is free (CursorCapture) and Escape is its own: the pause and the test grounds' way back
// leave Escape alone while HelpOverlay::TakesEscape().
#include <string>
#include <utility>
#include <vector>

#include "platform/core/runtime.h"

namespace mech {

class Text;

class HelpOverlay : public Behaviour {
  MECH_COMPONENT(HelpOverlay, Behaviour)

 public:
  static constexpr const char* kHelpKey = "F1";  // what the Help action reads
  static constexpr const char* kCursorHold = "Help";

  Ref<GameObject> panel;          // UIHelp
  std::vector<Ref<Text>> labels;  // one row per entry of Rows(), in order
  std::vector<Ref<Text>> controls;

  // What the overlay lists, from the current bindings: (what it does, what works it).
  static std::vector<std::pair<std::string, std::string>> Rows();
  // The four move directions as one text: "W / A / S / D,  Up / Left / Down / Right,  left stick".
  static std::string MoveText();
  // The whole list as one text, a line per row ("Jump, ground slam: Space / Pad A").
  std::string text() const;
  bool shown() const;
  void Show();
  void Hide();
  void Toggle();
  // An overlay is open: Escape is its own. It reads its keys in LateUpdate, after every Update, so
  // the Escape that closes it has already been passed over by the pause and the way back.
  static bool TakesEscape();

  void LateUpdate() override;
  void OnDisable() override;
  static void Bind(TypeBinder<HelpOverlay>& b);

 private:
  void Refresh();
  uint64_t shownVersion_ = ~0ull;
  bool froze_ = false;
  float timeScaleBefore_ = 1.0f;
};

}  // namespace mech
