/*
 * Keeps the background cycling: Show activates one entry, deactivates the others and schedules a
 * delayed call that advances currentIndex_ and calls Show again. OnEnable restarts at entry 0, and
 * an empty list ends the chain.
 */
#include "menu/main_menu_cutscene.h"

#include <algorithm>

#include "platform/core/binding_json.h"
#include "platform/tween/tween.h"

namespace mech {

void AnimationTransition::Bind(TypeBinder<AnimationTransition>& b) {
  b.Field("animatingObject", &AnimationTransition::animatingObject);
  b.ReadOnly("length", [](AnimationTransition& a) { return a.length(); });
}

void MainMenuCutscene::Bind(TypeBinder<MainMenuCutscene>& b) {
  b.ReadOnly("currentIndex", [](MainMenuCutscene& m) { return m.currentIndex(); });
}

void MainMenuCutscene::OnEnable() {
  currentIndex_ = 0;
  Show(0);
}

// Expects an index inside the list, which both callers ensure. An empty slot still takes its turn,
// for 0.1 s.
void MainMenuCutscene::Show(int index) {
  const int n = static_cast<int>(animationTransition.size());
  if (n == 0) return;
  for (int i = 0; i < n; i++)
    if (auto& entry = animationTransition[static_cast<size_t>(i)]; entry && entry->animatingObject)
      entry->animatingObject->SetActive(i == index);
  const auto& shown = animationTransition[static_cast<size_t>(index)];
  float stay = std::max(kShortestEntry, shown ? shown->length() : 0.0f);
  Tween::DelayedCall(
      stay,
      [this] {
        // Counted afresh because the list may have changed during the wait. With 3 entries, 2 is
        // followed by 0.
        const int count = static_cast<int>(animationTransition.size());
        if (count == 0) return;
        currentIndex_ = (currentIndex_ + 1) % count;
        Show(currentIndex_);
      },
      true, this);
}

}  // namespace mech
