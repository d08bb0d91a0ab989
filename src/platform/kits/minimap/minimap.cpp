#include "platform/kits/minimap/minimap.h"

#include <algorithm>
#include <cmath>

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
  std::erase(maps, this);
  maps.push_back(this);
  // Markers that came before any minimap join now.
  for (auto* m : gameObject().engine().FindObjectsOfType<MinimapMarker>())
    if (!m->minimap && !m->removed()) {
      Minimap* wanted = MinimapMarker::findMinimap ? MinimapMarker::findMinimap(*m) : this;
      if (wanted == this) Register(*m);
    }
  if (ownPanel_) ownPanel_->SetActive(true);
}

void Minimap::OnDisable() {
  std::erase(EnabledMaps(), this);
  if (ownPanel_) ownPanel_->SetActive(false);
}

void Minimap::OnDestroy() {
  std::erase(EnabledMaps(), this);
  for (auto& e : entries_) {
    if (e.icon) gameObject().engine().Destroy(e.icon.get());
    if (e.marker && e.marker->minimap == this) e.marker->minimap.reset();
  }
  entries_.clear();
  if (ownPanel_) gameObject().engine().Destroy(ownPanel_.get());
}

void Minimap::Start() { EnsurePanel(); }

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

void Minimap::Unregister(MinimapMarker& marker) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->marker.get() != &marker) continue;
    if (it->icon) gameObject().engine().Destroy(it->icon.get());
    entries_.erase(it);
    break;
  }
  if (marker.minimap == this) marker.minimap.reset();
}

GameObject* Minimap::IconOf(const MinimapMarker& marker) const {
  for (const auto& e : entries_)
    if (e.marker.get() == &marker) return e.icon ? e.icon.get() : nullptr;
  return nullptr;
}

bool Minimap::MapPoint(const Vec3& world, Vec2& out) const {
  out = Vec2(0.0f);
  if (!target || !uiRoot) return false;
  Vec3 rel = world - target->position();
  Vec2 flat(rel.x, rel.z);
  if (rotateWithTarget) {
    Vec3 fwd = target->forward();
    float yaw = std::atan2(fwd.x, fwd.z);  // radians, clockwise from +Z seen from above
    float c = std::cos(yaw), s = std::sin(yaw);
    flat = Vec2(c * flat.x - s * flat.y, s * flat.x + c * flat.y);
  }
  Vec2 half = uiRoot->rect().size() * 0.5f;
  float scale = std::min(half.x, half.y) / std::max(visibleRange(), 1e-3f);
  out = flat * scale;
  float edge = std::min(half.x, half.y);
  float len = glm::length(out);
  if (len <= edge) return true;
  out *= edge / len;
  return false;
}

void Minimap::LateUpdate() {
  EnsurePanel();
  std::erase_if(entries_, [&](Entry& e) {
    if (e.marker) return false;
    if (e.icon) gameObject().engine().Destroy(e.icon.get());
    return true;
  });
  if (target) {
    if (!targetIcon_) targetIcon_ = &MakeIcon("MinimapTarget", Vec2(12.0f), targetColor, targetSprite);
    auto* rt = targetIcon_->GetComponent<RectTransform>();
    Vec2 p;
    MapPoint(target->position(), p);
    rt->SetAnchoredPosition(p);
    // With a fixed map the target's icon turns instead of the map.
    float yaw = rotateWithTarget ? 0.0f : target->eulerAngles().y;
    targetIcon_->transform().SetLocalRotation(AngleAxis(-yaw, kForward));
  }
  if (targetIcon_ && targetIcon_->activeSelf() != bool(target)) targetIcon_->SetActive(bool(target));

  for (auto& e : entries_) {
    MinimapMarker& m = *e.marker;
    if (!e.icon) e.icon = &MakeIcon("Marker " + m.gameObject().name(), m.iconSize, m.color, m.sprite);
    Vec2 p;
    bool inside = MapPoint(m.transform().position(), p);
    bool show = target && m.visible && m.isActiveAndEnabled() && (inside || m.clampToEdge);
    if (e.icon->activeSelf() != show) e.icon->SetActive(show);
    if (!show) continue;
    e.icon->GetComponent<RectTransform>()->SetAnchoredPosition(p);
    auto* img = e.icon->GetComponent<Image>();
    img->color = m.color;
    img->sprite = m.sprite;
    e.icon->GetComponent<RectTransform>()->sizeDelta = m.iconSize;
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
