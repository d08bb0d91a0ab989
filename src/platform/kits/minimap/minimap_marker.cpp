/*
 * Ties a marker's lifetime to its entry on a minimap: enabling registers it, while removal or
 * destruction unregisters it.
 */
#include "platform/kits/minimap/minimap_marker.h"

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/kits/minimap/minimap.h"

namespace mech {

void MinimapMarker::OnEnable() {
  // Keeps a removed marker from rejoining if it is enabled again.
  if (removed_) return;
  if (!minimap) {
    const auto& hook = HookTable::Get(gameObject().engine(), findMinimap);
    // May yield null when no map is enabled yet; Minimap::OnEnable collects such markers later.
    minimap = hook ? hook(*this) : Minimap::current();
  }
  if (minimap) minimap->Register(*this);
}

void MinimapMarker::OnDestroy() {
  if (minimap) minimap->Unregister(*this);
}

void MinimapMarker::Remove() {
  if (removed_) return;
  removed_ = true;
  visible = false;
  // Unregister also clears the minimap link, so OnDestroy does not unregister a second time.
  if (minimap) minimap->Unregister(*this);
  gameObject().engine().Destroy(this);
}

GameObject* MinimapMarker::icon() const { return minimap ? minimap->IconOf(*this) : nullptr; }

void MinimapMarker::Bind(TypeBinder<MinimapMarker>& b) {
  b.Field("color", &MinimapMarker::color)
      .Field("visible", &MinimapMarker::visible)
      .Field("clampToEdge", &MinimapMarker::clampToEdge)
      .ReadOnly("removed", [](MinimapMarker& m) { return m.removed(); })
      .Op("Hide", &MinimapMarker::Hide)
      .Op("Show", &MinimapMarker::Show)
      .Op("Remove", &MinimapMarker::Remove);
}

}  // namespace mech
