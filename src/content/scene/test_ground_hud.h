#pragma once
// The form test grounds' HUD (scenes 7 to 10): which controls work the form on show, read from the
// bindings in force, a way back to the main menu (the MENU button, or Escape), a help button with
// the help overlay, and a place kept free in the button row for a settings button.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/runtime.h"

namespace mech {
class Text;
}

namespace mech::content {

class TestGroundHud : public Behaviour {
  MECH_COMPONENT(TestGroundHud, Behaviour)

 public:
  int form = 0;  // kits::TestForm
  std::vector<Ref<Text>> labels, controls;

  // (what it does, what works it) for this ground's form, from the current bindings.
  static std::vector<std::pair<std::string, std::string>> Rows(int form);
  void BackToMenu();
  void Update() override;
  static void Bind(TypeBinder<TestGroundHud>& b);

 private:
  void Refresh();
  uint64_t shownVersion_ = ~0ull;
};

void BuildTestGroundHud(Engine& engine, int form);

}  // namespace mech::content
