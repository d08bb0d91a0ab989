#pragma once
// The city's traffic and passers-by: traffic cars driving the lanes of the city plan and
// civilians strolling its pavements, each on a spline path follower.
#include <vector>

#include "content/city/city_layout.h"
#include "platform/core/prefab.h"

namespace mech {
class Engine;
class SplinePath;
}  // namespace mech

namespace mech::content {

Prefab TrafficCarPrefab(int variant);  // paint colour by variant
Prefab CivilianPrefab(int variant);    // outfit by variant

inline constexpr float kTrafficSpeed = 9.0f;  // units per second
inline constexpr float kStrollSpeed = 1.4f;
inline constexpr float kAlarmedRunSpeed = 4.2f;

// A closed path through the lane's corners, with extra points either side of each corner so
// that the curve turns on the crossing instead of cutting across the kerb.
std::vector<Vec3> LanePathPoints(const std::vector<Vec3>& corners, float cornerLead = 7.0f);

struct StreetLife {
  std::vector<Ref<SplinePath>> lanes, walks;
  std::vector<Ref<GameObject>> cars, civilians;
};

// Spreads `cars` over the lanes and `civilians` over the walks, each lane's share by its length
// and evenly spaced along it, under one "StreetLife" object.
StreetLife PopulateStreets(Engine& engine, const std::vector<TrafficLane>& lanes,
                           const std::vector<std::vector<Vec3>>& walks, int cars, int civilians);

}  // namespace mech::content
