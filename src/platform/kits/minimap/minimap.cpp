/*
 * Draws a top-down map by turning world positions into offsets from the middle of a UI panel.
 * Markers join through Register, either when they are enabled or when a map's OnEnable picks up
 * those without one, and each gets an entry whose icon is made later. LateUpdate does the drawing:
 * it ensures the panel, drops entries whose marker is gone, works out one Frame from the target
 * and places every remaining icon with it. Enabled maps share one list, whose last element is the
 * current map.
 */
#include "platform/kits/minimap/minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/kits/minimap/minimap_marker.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace mech {

namespace {
std::vector<Minimap*>& EnabledMaps() {
  static std::vector<Minimap*> maps;
  return maps;
}
}  // namespace

Minimap* Minimap::current() { return EnabledMaps().empty() ? nullptr : EnabledMaps().back(); }

void Minimap::OnEnable() {
  auto& maps = EnabledMaps();
  // Removing this map first keeps it in the list once, and pushing it at the back makes it the
  // current one.
  std::erase(maps, this);
  maps.push_back(this);
  // Markers that came before any minimap join now.
  const auto& findMinimap = HookTable::Get(gameObject().engine(), MinimapMarker::findMinimap);
  for (auto* m : gameObject().engine().FindObjectsOfType<MinimapMarker>())
    if (!m->minimap && !m->removed()) {
      // Only markers without a map are considered. One that the hook gives to another map, or to
      // none, is left alone.
      Minimap* wanted = findMinimap ? findMinimap(*m) : this;
      if (wanted == this) Register(*m);
    }
  if (ownPanel_) ownPanel_->SetActive(true);
}

// The entries stay, so markers need not register again when the map is enabled later.
void Minimap::OnDisable() {
  std::erase(EnabledMaps(), this);
  if (ownPanel_) ownPanel_->SetActive(false);
}

void Minimap::OnDestroy() {
  std::erase(EnabledMaps(), this);
  for (auto& e : entries_) {
    // Icons may sit under a uiRoot this map did not build, so destroying ownPanel_ would not be
    // enough to remove them.
    if (e.icon) gameObject().engine().Destroy(e.icon.get());
    if (e.marker && e.marker->minimap == this) e.marker->minimap.reset();
  }
  entries_.clear();
  if (ownPanel_) gameObject().engine().Destroy(ownPanel_.get());
}

void Minimap::Start() { EnsurePanel(); }

// Does nothing once uiRoot is set, so Start, LateUpdate and MakeIcon can all call it in any order.
void Minimap::EnsurePanel() {
  if (uiRoot) return;
  Engine& engine = gameObject().engine();
  Canvas* canvas = engine.FindObjectOfType<Canvas>();
  if (!canvas) {
    GameObject& cgo = engine.CreateObject("MinimapCanvas");
    cgo.AddComponent<RectTransform>();
    canvas = &cgo.AddComponent<Canvas>();
    canvas->sortingOrder = 5;
  }
  GameObject& panel = engine.CreateObject("Minimap", &canvas->transform());
  auto& rt = panel.AddComponent<RectTransform>();
  // Anchors and pivot in the top-right corner make the margin count inwards, hence the minus
  // signs: a margin of 16 becomes an offset of -16.
  rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(1.0f, 1.0f);
  rt.sizeDelta = panelSize;
  rt.SetAnchoredPosition(Vec2(-panelMargin.x, -panelMargin.y));
  auto& bg = panel.AddComponent<Image>();
  bg.color = panelColor;
  bg.raycastTarget = false;
  uiRoot = &rt;
  ownPanel_ = &panel;
}

GameObject& Minimap::MakeIcon(const std::string& name, Vec2 size, const Color& color, const Sprite& sprite) {
  EnsurePanel();
  GameObject& go = gameObject().engine().CreateObject(name, &uiRoot->transform());
  auto& rt = go.AddComponent<RectTransform>();
  // Centred anchors and pivot make anchored position (0, 0) the map's centre, the origin that
  // Place measures from.
  rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0.5f);
  rt.sizeDelta = size;
  auto& img = go.AddComponent<Image>();
  img.color = color;
  img.sprite = sprite;
  img.raycastTarget = false;
  return go;
}

void Minimap::Register(MinimapMarker& marker) {
  if (IconOf(marker)) return;
  marker.minimap = this;
  entries_.push_back({&marker, {}});
}

// The icon goes with the entry. The marker's link is cleared only if it points here, so a marker
// that has moved to another map keeps that one.
void Minimap::Unregister(MinimapMarker& marker) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->marker.get() != &marker) continue;
    if (it->icon) gameObject().engine().Destroy(it->icon.get());
    entries_.erase(it);
    break;
  }
  if (marker.minimap == this) marker.minimap.reset();
}

// Null means either that the marker has no entry or that LateUpdate has not made its icon yet.
GameObject* Minimap::IconOf(const MinimapMarker& marker) const {
  for (const auto& e : entries_)
    if (e.marker.get() == &marker) return e.icon ? e.icon.get() : nullptr;
  return nullptr;
}

// Dereferences target and uiRoot, so callers must check both first. With rotateWithTarget off, the
// default cosine 1 and sine 0 leave +Z pointing up.
Minimap::Frame Minimap::MakeFrame() const {
  Frame f;
  f.centre = target->position();
  if (rotateWithTarget) {
    Vec3 fwd = target->forward();
    float yaw = std::atan2(fwd.x, fwd.z);  // radians, clockwise from +Z seen from above
    f.cosYaw = std::cos(yaw);
    f.sinYaw = std::sin(yaw);
  }
  Vec2 half = uiRoot->rect().size() * 0.5f;
  // The shorter half is used so that the round map area fits a panel that is not square.
  f.edge = std::min(half.x, half.y);
  // A 180 by 180 panel has an edge of 90, so a range of 60 at zoom 1 gives 1.5 map units per world
  // unit, and zoom 2 gives 3. The lower bound prevents division by zero.
  f.scale = f.edge / std::max(visibleRange(), 1e-3f);
  return f;
}

bool Minimap::Place(const Frame& f, const Vec3& world, Vec2& out) {
  Vec3 rel = world - f.centre;
  // Turns the offset so the target's heading points up. Facing +X the yaw is 90 degrees, so a
  // point 10 units ahead, (10, 0) in x and z, becomes (0, 10) before scaling. Height is ignored.
  out = Vec2(f.cosYaw * rel.x - f.sinYaw * rel.z, f.sinYaw * rel.x + f.cosYaw * rel.z) * f.scale;
  float len = glm::length(out);
  if (len <= f.edge) return true;
  // Shortens the offset to the edge but keeps its direction: with an edge of 90, a point at 180 is
  // halved.
  out *= f.edge / len;
  return false;
}

bool Minimap::MapPoint(const Vec3& world, Vec2& out) const {
  out = Vec2(0.0f);
  if (!target || !uiRoot) return false;
  return Place(MakeFrame(), world, out);
}

void Minimap::LateUpdate() {
  EnsurePanel();
  // Must run before the loop below, which dereferences every entry's marker.
  std::erase_if(entries_, [&](Entry& e) {
    if (e.marker) return false;
    if (e.icon) gameObject().engine().Destroy(e.icon.get());
    return true;
  });
  Frame frame;
  if (target) frame = MakeFrame();
  if (target) {
    if (!targetIcon_) targetIcon_ = &MakeIcon("MinimapTarget", Vec2(12.0f), targetColor, targetSprite);
    targetIcon_->GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(0.0f));
    // With a fixed map the target's icon turns instead of the map.
    float yaw = rotateWithTarget ? 0.0f : target->eulerAngles().y;
    targetIcon_->transform().SetLocalRotation(AngleAxis(-yaw, kForward));
  }
  if (targetIcon_ && targetIcon_->activeSelf() != bool(target)) targetIcon_->SetActive(bool(target));

  for (auto& e : entries_) {
    MinimapMarker& m = *e.marker;
    if (!e.icon) {
      e.icon = &MakeIcon("Marker " + m.gameObject().name(), m.iconSize, m.color, m.sprite);
      e.rect = e.icon->GetComponent<RectTransform>();
      e.image = e.icon->GetComponent<Image>();
    }
    Vec2 p;
    // Without a target p stays unset, but show is then false and the loop moves on before reading
    // it.
    bool inside = target && Place(frame, m.transform().position(), p);
    bool show = target && m.visible && m.isActiveAndEnabled() && (inside || m.clampToEdge);
    if (e.icon->activeSelf() != show) e.icon->SetActive(show);
    if (!show) continue;
    e.rect->SetAnchoredPosition(p);
    e.rect->sizeDelta = m.iconSize;
    e.image->color = m.color;
    if (!(e.image->sprite == m.sprite)) e.image->sprite = m.sprite;
  }
}

void Minimap::Bind(TypeBinder<Minimap>& b) {
  b.Field("target", &Minimap::target)
      .Field("uiRoot", &Minimap::uiRoot)
      .Field("range", &Minimap::range)
      .Field("zoom", &Minimap::zoom)
      .Field("rotateWithTarget", &Minimap::rotateWithTarget)
      .ReadOnly("markerCount", [](Minimap& m) { return static_cast<int>(m.markerCount()); });
}

}  // namespace mech
