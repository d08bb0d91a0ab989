#pragma once
// What the city builder hands to the gameplay scene: where things can spawn, where traffic and
// civilians go, and what the buildings are, so that spawners and tests never search the scene.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace mech {
class GameObject;
class Transform;
}  // namespace mech

namespace mech::content {

struct CityOptions {
  uint64_t seed = 20260607;
  bool props = true;           // street lamps, trees, benches, barriers, plaza and park furniture
  bool renderSettings = true;  // sun, fill light, ambient, fog and sky colours
};

struct CityBuilding {
  Vec3 center{0.0f};        // of the footprint, on the ground
  Vec3 size{0.0f};          // footprint width (x), height (y, to the highest roof), depth (z)
  float roofHeight = 0.0f;  // where the rooftop spawn and walk surface is (the highest roof)
  bool tiered = false;      // a narrower tower stands on a wider base
  bool hasRamp = false;     // a ramp leads up from the pavement to its roof
  Vec3 rampFoot{0.0f};      // with a ramp: the middle of its low end, on the ground
  Vec3 rampTop{0.0f};       // with a ramp: the middle of its high end, where it meets the roof
  Ref<GameObject> object;

  bool FootprintContains(float x, float z, float margin = 0.0f) const {
    return x > center.x - size.x * 0.5f - margin && x < center.x + size.x * 0.5f + margin &&
           z > center.z - size.z * 0.5f - margin && z < center.z + size.z * 0.5f + margin;
  }
};

// A closed loop of points along the right-hand lane of streets, in driving order.
struct TrafficLane {
  std::vector<Vec3> points;
  bool closed = true;
};

struct CityLayout {
  uint64_t seed = 0;
  Ref<GameObject> root;  // "City": everything the builder made hangs below it
  // Objects with a radius-1 trigger SphereCollider on the SpawnPoint layer, children of
  // "SpawnPoints" (ground: streets, crossings, the plaza) and "BuildingSpawnPoints" (roofs).
  Ref<GameObject> spawnPointsRoot;
  Ref<GameObject> buildingSpawnPointsRoot;
  std::vector<Vec3> groundSpawnPoints;
  std::vector<Vec3> rooftopSpawnPoints;  // just above the roof of rooftopBuilding[i]
  std::vector<int> rooftopBuilding;      // index into buildings
  // Places a pickup fits: one unit above pavements, plaza, parks and the roofs that ramps reach.
  std::vector<Vec3> pickupPoints;
  std::vector<TrafficLane> trafficLanes;
  std::vector<std::vector<Vec3>> civilianWalkLoops;  // closed loops on pavements
  std::vector<CityBuilding> buildings;
  Vec3 boundsMin{0.0f};  // the walkable map: ground inside the perimeter wall
  Vec3 boundsMax{0.0f};
  Ref<GameObject> levelFailTrigger;  // a large trigger box at y = -30; the game adds the behaviour
  Ref<GameObject> sun;

  Vec3 boundsSize() const { return boundsMax - boundsMin; }
};

}  // namespace mech::content
