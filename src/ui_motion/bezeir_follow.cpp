#include "ui_motion/bezeir_follow.h"

#include "platform/core/binding_json.h"

namespace mech {

void BezeirFollow::Bind(TypeBinder<BezeirFollow>& b) {
  b.Field("routes", &BezeirFollow::routes)
      .ReadOnly("routeToGo", [](BezeirFollow& f) { return f.routeToGo; })
      .ReadOnly("tParam", [](BezeirFollow& f) { return f.tParam; });
}

Vec2 BezeirFollow::CurvePoint(const Vec2 p[4], float t) {
  const float u = 1.0f - t;
  return u * u * u * p[0] + 3.0f * t * u * u * p[1] + 3.0f * t * t * u * p[2] + t * t * t * p[3];
}

void BezeirFollow::Start() {
  routeToGo = 0;
  tParam = 0.0f;
  speedModifier = 0.5f;
  sequenceAllowed = true;
}

void BezeirFollow::Update() {
  if (sequenceAllowed && !routes.empty()) StartSequence(GoByTheRoute(routeToGo));
}

// Deactivation stops the flight's sequence mid-route; letting the next frame start one again means
// the object, once active again, flies on from where it stopped (route and curve parameter kept).
void BezeirFollow::OnDisable() { sequenceAllowed = true; }

void BezeirFollow::NextRoute() {
  tParam = 0.0f;
  routeToGo = routes.empty() ? 0 : (routeToGo + 1) % static_cast<int>(routes.size());
  sequenceAllowed = true;
}

Sequence BezeirFollow::GoByTheRoute(int routeNum) {
  sequenceAllowed = false;
  Transform* route = routeNum >= 0 && routeNum < static_cast<int>(routes.size())
                         ? routes[static_cast<size_t>(routeNum)].get()
                         : nullptr;
  if (!route || route->childCount() < 4) {
    // A route without its four control points is passed over; the next frame tries the next one.
    NextRoute();
    co_return;
  }
  Vec2 p[4];
  for (int i = 0; i < 4; i++) p[i] = Vec2(route->GetChild(i)->position());
  while (tParam < 1.0f) {
    tParam += Time::deltaTime() * speedModifier;
    // The last step may pass 1 slightly; the flight uses it as computed.
    objectPosition = CurvePoint(p, tParam);
    transform().SetPosition({objectPosition.x, objectPosition.y, 0.0f});
    co_await EndOfFrame{};
  }
  NextRoute();
}

}  // namespace mech
