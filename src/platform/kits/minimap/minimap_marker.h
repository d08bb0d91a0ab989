#pragma once
// Puts its object on the minimap as a small coloured icon. Hide()/Show() toggle the icon and
// Remove() takes the object off the map for good (a dead soldier, a collected pickup).
#include <functional>

#include "platform/core/component.h"
#include "platform/core/hook_table.h"
#include "platform/core/math.h"
#include "platform/ui/color.h"
#include "platform/ui/sprite.h"

namespace mech {

class Minimap;

class MinimapMarker : public Behaviour {
  MECH_COMPONENT(MinimapMarker, Behaviour)

 public:
  MinimapMarker() { SetThinks(false); }

  Color color{1.0f, 0.2f, 0.2f, 1.0f};
  Sprite sprite;
  Vec2 iconSize{10.0f, 10.0f};
  bool clampToEdge = false;  // beyond the map's range: sit on its edge rather than vanish
  bool visible = true;
  Ref<Minimap> minimap;  // found when enabled; see findMinimap

  void Hide() { visible = false; }
  void Show() { visible = true; }
  // Off the map for good: the icon goes and so does this marker.
  void Remove();
  bool removed() const { return removed_; }
  // The icon the minimap draws for this marker (null before it is drawn or after removal).
  GameObject* icon() const;

  // How a marker finds its minimap (the game points it at the level's); default: the current one.
  static inline const HookPoint<Minimap*(MinimapMarker&)> findMinimap{"MinimapMarker.findMinimap"};

  void OnEnable() override;
  void OnDestroy() override;

  static void Bind(TypeBinder<MinimapMarker>& b);

 private:
  bool removed_ = false;
};

}  // namespace mech
