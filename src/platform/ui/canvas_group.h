#pragma once
// Opacity and interactivity for a whole subtree. Alphas of nested groups multiply; a group that
// ignores its parents starts the product (and the interactivity rules) afresh. Disabled groups
// count for nothing.
#include "platform/core/component.h"

namespace mech {

class CanvasGroup final : public Behaviour {
  MECH_COMPONENT(CanvasGroup, Behaviour)

 public:
  CanvasGroup() { SetThinks(false); }
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;  // false lets the pointer pass through the subtree
  bool ignoreParentGroups = false;

  // Product of the alphas of the enabled groups on `go` and above it.
  static float AlphaFor(const GameObject& go);
  static bool AllowsInteraction(const GameObject& go);
  static bool AllowsRaycasts(const GameObject& go);

  static void Bind(TypeBinder<CanvasGroup>& b);
  // Places from a pool with the life token in front (TokenPlaces): a tween's check that the
  // element lives and what it writes are one cache line, or two side by side.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
};

}  // namespace mech
