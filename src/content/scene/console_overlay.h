#pragma once
// The in-game console: the latest console lines over the top of the screen, toggled by the
// backquote key. It survives scene loads, so the lines of the menu and of a level run together.
#include "platform/core/runtime.h"

namespace mech {
class Text;
}

namespace mech::content {

class ConsoleOverlay : public Behaviour {
  MECH_COMPONENT(ConsoleOverlay, Behaviour)

 public:
  static constexpr int kShownLines = 18;
  static constexpr const char* kToggleKey = "BackQuote";
  Ref<GameObject> panel;
  Ref<Text> label;

  bool shown() const;
  void Toggle();
  void Update() override;
  static void Bind(TypeBinder<ConsoleOverlay>& b);

 private:
  size_t shownCount_ = 0;  // how many lines the label was built from, to rebuild only on change
  std::string lastLine_;
};

void InstallConsoleOverlay(Engine& engine);

}  // namespace mech::content
