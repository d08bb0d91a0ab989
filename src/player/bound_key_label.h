#pragma once
// Texts that name the controls bound to actions and follow a rebind.
//
// BoundKeyLabel: the mark in a form button's corner ("1" on the robot's button). A longer name is
// shortened ("LShift", "RMB") and the mark widens to the right and its letters get smaller, up to
// maxWidth, so the name never wraps inside its box.
//
// BoundControlsText: a line with the actions' controls written in, from a template where
// "{Jump}" stands for the keyboard and mouse controls of Jump ("Space"), "{Missile}" for
// "LMB / LCtrl", and "{Move}" for the four move keys ("WASD" when each is one letter).
#include <string>

#include "platform/core/runtime.h"

namespace mech {

class BoundKeyLabel : public Behaviour {
  MECH_COMPONENT(BoundKeyLabel, Behaviour)

 public:
  BoundKeyLabel() = default;
  explicit BoundKeyLabel(std::string actionId) : action(std::move(actionId)) {}
  std::string action;
  float maxWidth = 62.0f;  // the widest the mark may grow, in UI units

  // The short name of the action's first keyboard or mouse control ("" when it has none).
  static std::string ShortLabel(const std::string& action);
  // The font size and width a mark needs for `label`, starting from the builder's own.
  struct Fit {
    int fontSize;
    float width;
  };
  static Fit FitMark(const std::string& label, int fontSize, float width, float maxWidth);
  void Update() override;
  static void Bind(TypeBinder<BoundKeyLabel>& b);

 private:
  uint64_t shownVersion_ = ~0ull;
  int baseFontSize_ = 0;  // as built, taken at the first update
  float baseWidth_ = 0.0f, left_ = 0.0f;
};

class BoundControlsText : public Behaviour {
  MECH_COMPONENT(BoundControlsText, Behaviour)

 public:
  BoundControlsText() = default;
  explicit BoundControlsText(std::string text) : format(std::move(text)) {}
  std::string format;

  // The template with every "{Action}" written in from the current bindings. An action with no
  // keyboard or mouse control reads "unbound"; a name that is no action is left as written.
  static std::string Expand(const std::string& format);
  // "WASD", or "Up / Left / Down / Right" when a move key is not a single letter.
  static std::string MoveKeys();
  void Update() override;
  static void Bind(TypeBinder<BoundControlsText>& b);

 private:
  uint64_t shownVersion_ = ~0ull;
};

}  // namespace mech
