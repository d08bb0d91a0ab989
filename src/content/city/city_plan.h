#pragma once
// The city as plain data, worked out before any object exists: the street grid, blocks and
// their lots, buildings with their heights, ramps and rooftop boxes, street furniture and the
// points the game spawns at. Planning apart from building keeps the layout a pure function of
// the seed, which the determinism test and the scene builder both rely on.
#include <cstdint>
#include <vector>

#include "content/city/city_layout.h"
#include "content/city/rect.h"

namespace mech::content::city {

// The grid: six streets each way, 60 units apart, from -150 to 150. Each street is 12 units of
// asphalt with 4 units of pavement on either side; the blocks between them are 40 units square
// inside their pavements. A wall closes the map at +-160.
inline constexpr int kStreetCount = 6;
inline constexpr float kStreetPitch = 60.0f;
inline constexpr float kFirstStreet = -150.0f;
inline constexpr float kHalfRoad = 6.0f;       // asphalt half width
inline constexpr float kPavementEdge = 10.0f;  // from a street's centre line to the lots
inline constexpr float kLaneOffset = 3.0f;     // a lane's centre from the street's centre line
inline constexpr float kWalkOffset = 8.6f;     // the civilians' line on the pavement
inline constexpr float kHalfMap = 160.0f;
inline float StreetCenter(int i) { return kFirstStreet + kStreetPitch * static_cast<float>(i); }

enum class BlockKind { Buildings, Plaza, Park };

struct PlannedBlock {
  int bx = 0, bz = 0;  // grid index, 0..4 each way
  BlockKind kind = BlockKind::Buildings;
  Rect area;      // up to the kerbs (pavement included)
  Rect interior;  // inside the pavements
};

// A box on a roof: air conditioners and water tanks. `center` is on the roof surface.
struct RoofBox {
  Vec3 center{0.0f};
  Vec3 size{1.0f};
  bool tank = false;
};

struct PlannedBuilding {
  int block = 0;
  Rect footprint;
  float height = 10.0f;  // top of the highest roof
  bool tiered = false;
  float baseHeight = 0.0f;  // tiered: top of the wide base
  Rect upper;               // tiered: the tower's footprint
  int facade = 0;           // index into the city's facade materials
  int upperFacade = 0;
  bool ramp = false;
  Rect rampRect;
  Vec3 rampLowEnd{0.0f};  // unit direction from the building toward the ramp's low end
  std::vector<RoofBox> roofBoxes;
  bool antenna = false;

  float roofTop() const { return height; }
  // Where the highest roof is: the tower's footprint when tiered.
  const Rect& roof() const { return tiered ? upper : footprint; }
};

enum class PropKind { Lamp, Tree, Bench, Barrier, Hydrant, Planter, Fountain, Pond };

struct PlannedProp {
  PropKind kind = PropKind::Lamp;
  Vec3 position{0.0f};
  float yaw = 0.0f;   // degrees; a lamp's arm and a bench's seat face +Z before turning
  float size = 1.0f;  // trees: height scale; planters and ponds: radius
  int variant = 0;    // trees: 0 green, 1 light green, 2 conifer, 3 autumn
};

struct CityPlan {
  uint64_t seed = 0;
  std::vector<PlannedBlock> blocks;
  std::vector<PlannedBuilding> buildings;
  std::vector<PlannedProp> props;
  std::vector<Vec3> groundSpawnPoints;
  std::vector<Vec3> rooftopSpawnPoints;
  std::vector<int> rooftopBuilding;
  std::vector<Vec3> pickupPoints;
  std::vector<TrafficLane> trafficLanes;
  std::vector<std::vector<Vec3>> walkLoops;
  // Ground the navigation bake walks on: the map less building and ramp footprints, so that no
  // walkable pocket is left inside a building.
  std::vector<Rect> walkableGround;
};

// Facade materials the plan picks from (the builder makes one material per index).
inline constexpr int kFacadeCount = 12;
inline constexpr int kGlassFacadeFirst = 8;  // 8..11 are glass towers

CityPlan PlanCity(uint64_t seed, bool props);

}  // namespace mech::content::city
