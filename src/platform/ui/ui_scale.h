#pragma once
// The player's UI size: a factor on every screen-space canvas's own scale, so that text and buttons
// grow or shrink together while anchors keep each element at its edge. One for the process.
namespace mech {

struct UiScale {
  float factor = 1.0f;  // kept within kMin..kMax when applied
  static constexpr float kMin = 0.5f, kMax = 2.0f;
  static UiScale& Current();
};

}  // namespace mech
