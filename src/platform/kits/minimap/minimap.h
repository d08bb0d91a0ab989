#pragma once
// A corner map of the ground around a target. Every MinimapMarker in the scene is drawn as a small
// UI image inside `uiRoot`, placed each frame by where its object stands relative to the target
// (seen from above, the target's heading up when rotateWithTarget is on). Without a uiRoot of its
// own the minimap builds a square panel in the top-right corner of the first canvas it finds
// (or of a canvas it makes).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/color.h"
#include "platform/ui/sprite.h"

namespace mech {

class MinimapMarker;
class RectTransform;
class Image;

class Minimap : public Behaviour {
  MECH_COMPONENT(Minimap, Behaviour)

 public:
  Ref<Transform> target;
  Ref<RectTransform> uiRoot;
  float range = 60.0f;  // world units from the map's centre to its edge at zoom 1
  float zoom = 1.0f;    // larger shows less ground, bigger
  bool rotateWithTarget = true;
  // The corner panel built when there is no uiRoot.
  Vec2 panelSize{180.0f, 180.0f};
  Vec2 panelMargin{16.0f, 16.0f};
  Color panelColor{0.05f, 0.08f, 0.12f, 0.65f};
  Color targetColor{1.0f, 1.0f, 1.0f, 1.0f};
  Sprite targetSprite;

  // The minimap enabled last (markers find it through this unless the game's hook says otherwise).
  static Minimap* current();

  void Register(MinimapMarker& marker);
  void Unregister(MinimapMarker& marker);
  // Where a world point lands on the map, relative to the map's centre, in map units; false when
  // it lies beyond the edge (the point is then clamped onto the edge).
  bool MapPoint(const Vec3& world, Vec2& out) const;
  float visibleRange() const { return zoom > 0.0f ? range / zoom : range; }
  size_t markerCount() const { return entries_.size(); }
  GameObject* targetIcon() const { return targetIcon_.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  static void Bind(TypeBinder<Minimap>& b);

 private:
  friend class MinimapMarker;
  struct Entry {
    Ref<MinimapMarker> marker;
    Ref<GameObject> icon;
    RectTransform* rect = nullptr;  // the icon's, valid while `icon` is
    Image* image = nullptr;
  };
  // What placing a point needs, worked out once per frame: the map's half size and the turn.
  struct Frame {
    Vec3 centre{0.0f};
    float cosYaw = 1.0f, sinYaw = 0.0f;
    float scale = 1.0f;  // map units per world unit
    float edge = 0.0f;   // map units from centre to edge
  };
  Frame MakeFrame() const;
  static bool Place(const Frame& f, const Vec3& world, Vec2& out);
  void EnsurePanel();
  GameObject& MakeIcon(const std::string& name, Vec2 size, const Color& color, const Sprite& sprite);
  GameObject* IconOf(const MinimapMarker& marker) const;
  std::vector<Entry> entries_;
  Ref<GameObject> targetIcon_;
  Ref<GameObject> ownPanel_;
};

}  // namespace mech
