#include "platform/ui/ui_walk.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace mech {

namespace {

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

}  // namespace

std::vector<Canvas*> SortedCanvases(const Engine& engine) {
  std::vector<Canvas*> out;
  for (Canvas* c : engine.FindObjectsOfType<Canvas>())
    if (c->enabled() && c->isRootCanvas()) out.push_back(c);
  // Hierarchy order breaks ties, so that of two equal canvases the later one draws on top.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    int ra = ModeRank(a->rootCanvas()->renderMode), rb = ModeRank(b->rootCanvas()->renderMode);
    if (ra != rb) return ra < rb;
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

void WalkUi(const Engine& engine, const std::function<void(const UiVisit&)>& visit) {
  for (Canvas* c : SortedCanvases(engine)) {
    const GameObject& go = c->gameObject();
    UiPlacement placement =
        c->parentCanvas() ? (go.GetComponent<RectTransform>() ? go.GetComponent<RectTransform>()->ScreenPlacement()
                                                              : c->parentCanvas()->RootPlacement())
                          : c->RootPlacement();
    GroupState groups{CanvasGroup::AlphaFor(go), CanvasGroup::AllowsRaycasts(go), CanvasGroup::AllowsInteraction(go)};
    Walk(go, c, placement, groups, visit);
  }
}

}  // namespace mech
