#pragma once
// The quiet arena with traffic cars and civilians placed by hand on short straight paths.
#include "content/layers.h"
#include "content/scene/street_life.h"
#include "foundation/event_manager.h"
#include "foundation/pref_keys.h"
#include "platform/kits/spline/spline_follower.h"
#include "platform/kits/spline/spline_path.h"
#include "platform/physics/collider.h"
#include "world/character_anim_script.h"
#include "world/soldier_fixture.h"
#include "world/traffic_ai.h"
#include "world/traffic_car_destroy.h"

namespace mech::test {

class StreetFixture : public SoldierFixture {
 protected:
  // A car at `at` facing `yaw`, on a long straight road ahead of it.
  TrafficAI& Car(Vec3 at, float yaw = 0.0f) {
    GameObject& go = engine.Instantiate(content::TrafficCarPrefab(cars_++), at, FromEuler({0.0f, yaw, 0.0f}));
    GameObject& road = engine.CreateObject("Road" + std::to_string(cars_));
    auto& path = road.AddComponent<SplinePath>();
    Vec3 ahead = FromEuler({0.0f, yaw, 0.0f}) * Vec3(0, 0, 1);
    path.points = {at, at + ahead * 200.0f};
    auto& f = *go.GetComponent<SplineFollower>();
    f.path = Ref<SplinePath>(&path);
    f.wrap = SplineWrap::Once;
    return *go.GetComponent<TrafficAI>();
  }
  CharacterAnimScript& Civilian(Vec3 at) {
    GameObject& go = engine.Instantiate(content::CivilianPrefab(civilians_++), at, Identity());
    return *go.GetComponent<CharacterAnimScript>();
  }
  static Vec3 ProbeCentre(TrafficAI& car) {
    return car.transform().position() + Vec3(0, TrafficAI::kProbeUp, 0) +
           car.transform().forward() * TrafficAI::kProbeAhead;
  }
  // Lets the physics world see what was just placed (a frame may pass without a physics step).
  void Settle() { HeldFrames(3); }
  static int Coins() { return Prefs::GetInt(keys::kCoins, keys::kCoinsAbsent); }

  int cars_ = 0, civilians_ = 0;
};

}  // namespace mech::test
