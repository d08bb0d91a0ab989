#pragma once
// The words of the robot selection screen that follow the shown form and skin: the form's name,
// the skin's name, "SKIN 2 / 7" and whether that skin is confirmed, owned or for sale, and the
// highlight of the current form's button.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/ui/ui.h"

namespace mech {

class PlayerSelectionController;

class SelectionLabels : public Behaviour {
  MECH_COMPONENT(SelectionLabels, Behaviour)

 public:
  Ref<PlayerSelectionController> selection;
  Ref<Text> formName, skinName, counter, status;
  std::vector<Ref<Image>> formButtons;              // by form index
  std::vector<std::string> formNames;               // by form index
  std::vector<std::vector<std::string>> skinNames;  // by form, then skin
  Color buttonColor{0.2f, 0.23f, 0.3f, 0.95f};
  Color currentButtonColor{1.0f, 0.62f, 0.1f, 1.0f};

  void Update() override;
  // The next frame writes every word again (after a change the labels cannot see, e.g. new names).
  void Refresh() { shown_.reset(); }

 private:
  struct Shown {
    int form = 0, skin = 0, skinCount = 0;
    uint64_t storeRevision = 0;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> shown_;
};

}  // namespace mech
