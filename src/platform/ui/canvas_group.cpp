/*
 * Combines the CanvasGroup settings that apply to an object by walking from it towards the scene
 * root. The three queries share that walk and differ in what they fold together; nothing is
 * cached, so a changed field or a new parent shows at the next call.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/core/slab_pool.h"

namespace mech {

namespace {
constinit TokenPlaces g_places(sizeof(CanvasGroup), 256);
}  // namespace

void* CanvasGroup::operator new(size_t size) { return g_places.New(size); }
void CanvasGroup::operator delete(void* p, size_t size) { g_places.Delete(p, size); }

// Walks the enabled groups from `go` upwards until one that ignores its parents.
template <class F>
static void ForEachGroup(const GameObject& go, F&& f) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      f(*g);
      // The flag is just noted, so other groups on this same object still count; the walk ends
      // before the parent.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

float CanvasGroup::AlphaFor(const GameObject& go) {
  float a = 1.0f;
  // Two nested groups of alpha 0.5 give 0.25; with no enabled group the result stays 1.
  ForEachGroup(go, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

void CanvasGroup::Bind(TypeBinder<CanvasGroup>& b) {
  b.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace mech
