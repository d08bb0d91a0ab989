/*
 * Flattens the canvas trees into one bottom-to-top sequence of graphics. SortedCanvases fixes the
 * order of the canvases; WalkUi then works out each one's starting placement and group state, and
 * Walk carries both down the tree, visiting a parent's graphics before its children's. A nested
 * canvas that sorts on its own is skipped in its parent's walk and gets its own turn.
 */
#include "platform/ui/ui_walk.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace mech {

namespace {

// Rank is compared before sortingOrder, so an overlay canvas draws above a world-space one
// whatever their sorting orders.
int ModeRank(RenderMode m) {
  switch (m) {
    case RenderMode::WorldSpace:
      return 0;
    case RenderMode::ScreenSpaceCamera:
      return 1;
    case RenderMode::ScreenSpaceOverlay:
      return 2;
  }
  return 2;
}

struct GroupState {
  float alpha = 1.0f;
  bool raycasts = true;
  bool interactable = true;
};

// The state comes in by value, so siblings don't affect each other. An inherited alpha of 0.5 and
// an own alpha of 0.5 give 0.25; with ignoreParentGroups the state is reset first, giving 0.5.
GroupState ApplyOwnGroups(const GameObject& go, GroupState s) {
  for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    if (g->ignoreParentGroups) s = GroupState{};
    s.alpha *= g->alpha;
    s.raycasts = s.raycasts && g->blocksRaycasts;
    s.interactable = s.interactable && g->interactable;
  }
  return s;
}

// Both placement and groups must already include go's own share; the recursion adds only the
// child's.
void Walk(const GameObject& go, Canvas* canvas, const UiPlacement& placement, GroupState groups,
          const std::function<void(const UiVisit&)>& visit) {
  for (Graphic* g : go.GetComponents<Graphic>()) {
    if (!g->isActiveAndEnabled()) continue;
    visit(UiVisit{g, canvas, placement, groups.alpha, groups.raycasts, groups.interactable});
  }
  for (Transform* child : go.transform().children()) {
    const GameObject& c = child->gameObject();
    if (!c.activeInHierarchy() || c.destroyRequested()) continue;
    if (Canvas* nested = c.GetComponent<Canvas>()) {
      if (!nested->enabled() || nested->isRootCanvas()) continue;  // hidden, or sorted on its own
    }
    Walk(c, canvas, RectTransform::Place(c, placement), ApplyOwnGroups(c, groups), visit);
  }
}

// Where an object stands in hierarchy order: its root's place among the roots, then the sibling
// index at each level down.
std::vector<int> HierarchyKey(const Engine& engine, const Transform& t) {
  // Collected from the object upwards, then reversed so that the root's index is compared first:
  // {0, 2} sorts before {0, 2, 1}, which sorts before {1}, so an ancestor comes before its
  // descendants.
  std::vector<int> key;
  for (const Transform* p = &t; p; p = p->parent()) {
    if (p->parent()) {
      key.push_back(p->GetSiblingIndex());
    } else {
      const auto& roots = engine.roots();
      key.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), &p->gameObject()) - roots.begin()));
    }
  }
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

std::vector<Canvas*> SortedCanvases(const Engine& engine) {
  struct Entry {
    Canvas* canvas;
    int rank;
    std::vector<int> place;
  };
  std::vector<Entry> entries;
  if (auto* registry = engine.FindSystem<CanvasRegistry>()) {
    for (Canvas* c : registry->canvases()) {
      if (!c->isActiveAndEnabled() || c->gameObject().destroyRequested() || !c->isRootCanvas()) continue;
      // The key is built once per canvas here rather than on each comparison in the sort.
      entries.push_back({c, ModeRank(c->rootCanvas()->renderMode), HierarchyKey(engine, c->transform())});
    }
  }
  // Hierarchy order breaks ties, so that of two equal canvases the later one draws on top.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.place < b.place;
  });
  std::vector<Canvas*> out;
  out.reserve(entries.size());
  for (auto& e : entries) out.push_back(e.canvas);
  return out;
}

void WalkUi(const Engine& engine, const std::function<void(const UiVisit&)>& visit) {
  for (Canvas* c : SortedCanvases(engine)) {
    const GameObject& go = c->gameObject();
    UiPlacement placement =
        c->parentCanvas() ? (go.GetComponent<RectTransform>() ? go.GetComponent<RectTransform>()->ScreenPlacement()
                                                              : c->parentCanvas()->RootPlacement())
                          : c->RootPlacement();
    // The walk starts at the canvas, not at the hierarchy's root, and Walk applies groups only
    // from the children down, so the effect of groups on and above the canvas object has to be
    // supplied here.
    GroupState groups{CanvasGroup::AlphaFor(go), CanvasGroup::AllowsRaycasts(go), CanvasGroup::AllowsInteraction(go)};
    Walk(go, c, placement, groups, visit);
  }
}

}  // namespace mech
