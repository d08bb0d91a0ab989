#include "platform/kits/cameras/camera_obstacle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace mech {

namespace {

// The active obstacles of one engine, kept as they are enabled and disabled so that a camera never
// searches the scene for them, each with a bounding sphere in the world held side by side: a probe
// rules out nearly all of them on those alone. The spheres follow their transforms' change stamps,
// looked at once a frame.
class CameraObstacles : public EngineSystem {
 public:
  explicit CameraObstacles(Engine&) {}
  struct Entry {
    Ref<CameraObstacle> obstacle;
    Vec3 centre{0.0f};
    float radius = 0.0f;
    int layerBit = 0;
    uint64_t stamp = 0;
    bool placed = false;
  };
  void Add(CameraObstacle* o) {
    Remove(o);
    entries.push_back({Ref<CameraObstacle>(o)});
    frame_ = kNever;
  }
  void Remove(CameraObstacle* o) {
    std::erase_if(entries, [o](const Entry& e) { return !e.obstacle || e.obstacle.get() == o; });
  }
  // Brings the bounding spheres up to date with what moved (once a frame).
  void Refresh() {
    const uint64_t frame = Time::frameCount();
    if (frame == frame_) return;
    frame_ = frame;
    std::erase_if(entries, [](const Entry& e) { return !e.obstacle; });
    for (Entry& e : entries) {
      CameraObstacle& o = *e.obstacle;
      const Transform& t = o.transform();
      e.layerBit = 1 << o.gameObject().layer();
      if (e.placed && e.stamp == t.changeStamp()) continue;
      Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
      for (const CameraObstacleShape& s : o.shapes) {
        const Vec3 reach = s.kind == CameraObstacleShape::Kind::Sphere ? Vec3(s.halfExtents.x) : s.halfExtents;
        lo = glm::min(lo, s.center - reach);
        hi = glm::max(hi, s.center + reach);
      }
      const Vec3 mid = o.shapes.empty() ? Vec3(0.0f) : (lo + hi) * 0.5f;
      e.radius = o.shapes.empty() ? -1.0f : glm::length(hi - lo) * 0.5f;
      e.centre = t.position() + t.rotation() * mid;
      e.stamp = t.changeStamp();
      e.placed = true;
    }
  }
  std::vector<Entry> entries;

 private:
  static constexpr uint64_t kNever = ~uint64_t{0};
  uint64_t frame_ = kNever;
};

constexpr float kNoHit = std::numeric_limits<float>::infinity();

// Where the ray from `m` (relative to the centre) along unit `d` enters a sphere of `radius`:
// the distance, 0 when it starts inside, kNoHit when it passes by.
float RayEntersSphere(const Vec3& m, const Vec3& d, float radius) {
  float c = glm::dot(m, m) - radius * radius;
  if (c <= 0.0f) return 0.0f;
  float b = glm::dot(m, d);
  if (b > 0.0f) return kNoHit;  // outside and moving away
  float disc = b * b - c;
  if (disc < 0.0f) return kNoHit;
  return -b - std::sqrt(disc);
}

// The same for an axis-aligned box of half extents `e` round the origin.
float RayEntersBox(const Vec3& p, const Vec3& d, const Vec3& e) {
  float enter = 0.0f, leave = kNoHit;
  for (int i = 0; i < 3; i++) {
    if (std::abs(d[i]) < 1e-8f) {
      if (std::abs(p[i]) > e[i]) return kNoHit;
      continue;
    }
    float t0 = (-e[i] - p[i]) / d[i], t1 = (e[i] - p[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return kNoHit;
  }
  return enter;
}

// The swept sphere against one shape, given the ray in the shape's frame: it touches where the ray
// enters the shape grown by the radius (a box's corners grown square, which errs on the side of
// keeping away). A start inside the grown shape but outside the shape itself touches where the
// bare ray meets the shape, less the radius.
template <typename Enter>
float Swept(const Vec3& p, const Vec3& d, float radius, Enter enter) {
  if (enter(p, d, 0.0f) == 0.0f) return kNoHit;  // inside the shape: nothing to keep out of
  float grown = enter(p, d, radius);
  if (grown > 0.0f) return grown;
  float bare = enter(p, d, 0.0f);
  return bare == kNoHit ? kNoHit : std::max(0.0f, bare - radius);
}

}  // namespace

CameraObstacle& CameraObstacle::AddSphere(const Vec3& center, float radius) {
  shapes.push_back({CameraObstacleShape::Kind::Sphere, center, Vec3(radius)});
  return *this;
}

CameraObstacle& CameraObstacle::AddBox(const Vec3& center, const Vec3& size) {
  shapes.push_back({CameraObstacleShape::Kind::Box, center, size * 0.5f});
  return *this;
}

float CameraObstacle::SweptDistance(const Vec3& from, const Vec3& direction, float reach, float radius) const {
  const Transform& t = transform();
  const Quat toLocal = glm::inverse(t.rotation());
  const Vec3 p = toLocal * (from - t.position());
  const Vec3 d = toLocal * direction;
  float best = reach;
  for (const CameraObstacleShape& s : shapes) {
    const Vec3 q = p - s.center;
    float hit = s.kind == CameraObstacleShape::Kind::Sphere
                    ? Swept(q, d, radius,
                            [r = s.halfExtents.x](const Vec3& a, const Vec3& b, float grow) {
                              return RayEntersSphere(a, b, r + grow);
                            })
                    : Swept(q, d, radius, [e = s.halfExtents](const Vec3& a, const Vec3& b, float grow) {
                        return RayEntersBox(a, b, e + Vec3(grow));
                      });
    best = std::min(best, hit);
  }
  return best;
}

void CameraObstacle::OnEnable() { gameObject().engine().System<CameraObstacles>().Add(this); }

void CameraObstacle::OnDisable() {
  if (auto* all = gameObject().engine().FindSystem<CameraObstacles>()) all->Remove(this);
}

void CameraObstacle::Bind(TypeBinder<CameraObstacle>& b) {
  b.ReadOnly("shapeCount", [](CameraObstacle& o) { return static_cast<int>(o.shapes.size()); });
}

namespace kits {

float CameraObstacleDistance(Engine& engine, const Vec3& from, const Vec3& direction, float reach, float radius,
                             int layers, const Transform* ignore) {
  CameraObstacles& all = engine.System<CameraObstacles>();
  all.Refresh();
  float best = reach;
  const Transform* ignoreRoot = ignore ? &const_cast<Transform*>(ignore)->root() : nullptr;
  for (const CameraObstacles::Entry& e : all.entries) {
    if (!(layers & e.layerBit) || e.radius < 0.0f) continue;
    // The point of the probe's path nearest the bounding sphere's centre.
    const Vec3 m = e.centre - from;
    const float along = std::clamp(glm::dot(m, direction), 0.0f, best);
    const float clearance = e.radius + radius;
    if (glm::dot(m - direction * along, m - direction * along) > clearance * clearance) continue;
    CameraObstacle* o = e.obstacle.get();
    if (!o || (ignoreRoot && o->transform().IsChildOf(*ignoreRoot))) continue;
    best = std::min(best, o->SweptDistance(from, direction, best, radius));
  }
  return best;
}

}  // namespace kits

}  // namespace mech
