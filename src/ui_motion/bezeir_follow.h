#pragma once
// A two-dimensional flight along chained cubic Bezier curves. Each route is a transform whose
// first four children are the control points; the routes fly in order, forever, each in about
// 1 / speedModifier seconds of game time. For a continuous path a route begins where the previous
// one ends.
#include <vector>

#include "platform/core/runtime.h"

namespace mech {

class BezeirFollow : public Behaviour {
  MECH_COMPONENT(BezeirFollow, Behaviour)

 public:
  std::vector<Ref<Transform>> routes;

  // The curve's point at t: (1-t)^3 P0 + 3t(1-t)^2 P1 + 3t^2(1-t) P2 + t^3 P3.
  static Vec2 CurvePoint(const Vec2 p[4], float t);

  int routeToGoNow() const { return routeToGo; }
  float tParamNow() const { return tParam; }

  void Start() override;
  void Update() override;
  void OnDisable() override;
  static void Bind(TypeBinder<BezeirFollow>& b);

 private:
  Sequence GoByTheRoute(int routeNum);
  void NextRoute();

  int routeToGo = 0;
  float tParam = 0.0f;
  Vec2 objectPosition{0.0f};
  float speedModifier = 0.5f;
  bool sequenceAllowed = false;
};

}  // namespace mech
