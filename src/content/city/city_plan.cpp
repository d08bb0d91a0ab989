#include "content/city/city_plan.h"

#include <algorithm>
#include <cmath>

#include "content/city/city_random.h"

namespace mech::content::city {
namespace {

constexpr float kInterior = 40.0f;  // a block's side inside its pavements
constexpr float kRampWidth = 4.5f;
constexpr float kRampRun = 2.4f;  // ramp length per unit of rise: about 22.6 degrees

// Lot patterns in the block's own 0..40 square.
const std::vector<std::vector<Rect>>& LotPatterns() {
  static const std::vector<std::vector<Rect>> patterns = {
      {{0, 0, 19, 19}, {21, 0, 40, 19}, {0, 21, 19, 40}, {21, 21, 40, 40}},  // four
      {{0, 0, 40, 19}, {0, 21, 19, 40}, {21, 21, 40, 40}},                   // long + two
      {{0, 0, 40, 12}, {0, 14, 40, 26}, {0, 28, 40, 40}},                    // strips
      {{5, 5, 35, 35}},                                                      // one tower
      {{0, 0, 12, 19}, {14, 0, 26, 19}, {28, 0, 40, 19}, {0, 21, 12, 40}, {14, 21, 26, 40}, {28, 21, 40, 40}},  // six
      {{0, 0, 26, 40}, {28, 0, 40, 19}, {28, 21, 40, 40}},  // wide + two
  };
  return patterns;
}
constexpr int kPatternWeights[] = {3, 3, 2, 1, 2, 2};
constexpr int kTowerPattern = 3;

int PickPattern(CityRandom& rng, bool central) {
  int total = 0;
  for (int i = 0; i < 6; i++) total += (i == kTowerPattern && !central) ? 0 : kPatternWeights[i];
  int roll = rng.Range(0, total);
  for (int i = 0; i < 6; i++) {
    int w = (i == kTowerPattern && !central) ? 0 : kPatternWeights[i];
    if (roll < w) return i;
    roll -= w;
  }
  return 0;
}

// A lot pattern placed in a block: optionally transposed and mirrored so blocks differ.
std::vector<Rect> PlaceLots(const std::vector<Rect>& pattern, const Rect& interior, bool transpose, bool mirror) {
  std::vector<Rect> lots;
  for (Rect r : pattern) {
    if (transpose) r = {r.z0, r.x0, r.z1, r.x1};
    if (mirror) r = {kInterior - r.x1, r.z0, kInterior - r.x0, r.z1};
    lots.push_back({interior.x0 + r.x0, interior.z0 + r.z0, interior.x0 + r.x1, interior.z0 + r.z1});
  }
  return lots;
}

float Height(CityRandom& rng, int kind) {
  switch (kind) {
    case 0:
      return rng.Range(5.0f, 8.0f);
    case 1:
      return rng.Range(9.0f, 20.0f);
    default:
      return rng.Range(21.0f, 40.0f);
  }
}

// Air conditioners in the roof's corners (the middle stays clear for rooftop spawns) and now and
// then a water tank.
void PlanRoofBoxes(CityRandom& rng, PlannedBuilding& b) {
  const Rect& roof = b.roof();
  if (roof.width() < 10.0f || roof.depth() < 10.0f) return;
  int count = rng.Range(1, 4);
  const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  int first = rng.Range(0, 4);
  for (int i = 0; i < count; i++) {
    const float* c = corners[(first + i) % 4];
    bool tank = i == 0 && b.height > 9.0f && b.height < 24.0f && rng.Chance(0.4f);
    Vec3 size =
        tank ? Vec3(2.6f, 3.4f, 2.6f) : Vec3(rng.Range(1.4f, 2.4f), rng.Range(0.9f, 1.4f), rng.Range(1.2f, 2.0f));
    float x = roof.centerX() + c[0] * (roof.width() * 0.5f - 1.2f - size.x * 0.5f);
    float z = roof.centerZ() + c[1] * (roof.depth() * 0.5f - 1.2f - size.z * 0.5f);
    b.roofBoxes.push_back({Vec3(x, b.height, z), size, tank});
  }
}

void PlanBlockBuildings(CityRandom& rng, CityPlan& plan, int blockIndex, int& rampsLeft) {
  const PlannedBlock& block = plan.blocks[static_cast<size_t>(blockIndex)];
  float cx = block.interior.centerX(), cz = block.interior.centerZ();
  float edge = std::max(std::abs(cx), std::abs(cz)) / 150.0f;  // 0 downtown, ~0.8 at the rim
  bool central = edge < 0.5f;
  int pattern = PickPattern(rng, central);
  bool transpose = rng.Chance(0.5f), mirror = rng.Chance(0.5f);
  std::vector<Rect> lots = PlaceLots(LotPatterns()[static_cast<size_t>(pattern)], block.interior, transpose, mirror);

  size_t first = plan.buildings.size();
  for (const Rect& lot : lots) {
    PlannedBuilding b;
    b.block = blockIndex;
    float inset = pattern == kTowerPattern ? 0.0f : 0.3f;
    b.footprint =
        lot.Inset(rng.Range(inset, 2.0f), rng.Range(inset, 2.0f), rng.Range(inset, 2.0f), rng.Range(inset, 2.0f));
    float tallChance = 0.12f + 0.5f * (1.0f - edge);
    float roll = rng.Value();
    int kind = pattern == kTowerPattern ? 2 : roll < 0.26f ? 0 : roll < 0.26f + tallChance ? 2 : 1;
    // Narrow lots stay below the towers, so that no pencil of 40 units stands on a 10-unit lot.
    if (kind == 2 && std::min(b.footprint.width(), b.footprint.depth()) < 12.0f) kind = 1;
    b.height = Height(rng, kind);
    if (pattern == kTowerPattern) b.height = rng.Range(30.0f, 40.0f);
    b.facade =
        kind == 2 && rng.Chance(0.7f) ? rng.Range(kGlassFacadeFirst, kFacadeCount) : rng.Range(0, kGlassFacadeFirst);
    b.upperFacade = rng.Range(kGlassFacadeFirst, kFacadeCount);
    plan.buildings.push_back(b);
  }

  // Every block keeps at least one low building beside its taller neighbours.
  auto begin = plan.buildings.begin() + static_cast<long>(first);
  auto lowest = std::min_element(begin, plan.buildings.end(), [](const PlannedBuilding& a, const PlannedBuilding& b) {
    return a.height < b.height;
  });
  if (lowest != plan.buildings.end() && lowest->height > 8.0f && plan.buildings.size() - first > 1) {
    lowest->height = rng.Range(5.0f, 8.0f);
    if (lowest->facade >= kGlassFacadeFirst) lowest->facade = rng.Range(0, kGlassFacadeFirst);
  }

  // A ramp: on a long lot that ends at the pavement, the building gives up its end to a ramp
  // that rises from the pavement onto its roof.
  if (rampsLeft > 0 && rng.Chance(0.45f)) {
    for (size_t i = first; i < plan.buildings.size(); i++) {
      PlannedBuilding& b = plan.buildings[i];
      const Rect& in = block.interior;
      bool longX = b.footprint.width() >= 30.0f, longZ = b.footprint.depth() >= 30.0f;
      if (!longX && !longZ) continue;
      float rise = rng.Range(5.0f, 6.5f);
      float run = rise * kRampRun;
      Rect& f = b.footprint;
      bool done = false;
      if (longX && (f.x1 > in.x1 - 2.5f || f.x0 < in.x0 + 2.5f)) {
        bool atEnd = f.x1 > in.x1 - 2.5f;
        float z0 = f.centerZ() - kRampWidth * 0.5f, z1 = f.centerZ() + kRampWidth * 0.5f;
        if (atEnd) {
          b.rampRect = {f.x1 - run, z0, f.x1, z1};
          f.x1 -= run;
          b.rampLowEnd = Vec3(1, 0, 0);
        } else {
          b.rampRect = {f.x0, z0, f.x0 + run, z1};
          f.x0 += run;
          b.rampLowEnd = Vec3(-1, 0, 0);
        }
        done = true;
      } else if (longZ && (f.z1 > in.z1 - 2.5f || f.z0 < in.z0 + 2.5f)) {
        bool atEnd = f.z1 > in.z1 - 2.5f;
        float x0 = f.centerX() - kRampWidth * 0.5f, x1 = f.centerX() + kRampWidth * 0.5f;
        if (atEnd) {
          b.rampRect = {x0, f.z1 - run, x1, f.z1};
          f.z1 -= run;
          b.rampLowEnd = Vec3(0, 0, 1);
        } else {
          b.rampRect = {x0, f.z0, x1, f.z0 + run};
          f.z0 += run;
          b.rampLowEnd = Vec3(0, 0, -1);
        }
        done = true;
      }
      if (!done) continue;
      b.ramp = true;
      b.height = rise;
      if (b.facade >= kGlassFacadeFirst) b.facade = rng.Range(0, kGlassFacadeFirst);
      rampsLeft--;
      break;
    }
  }

  for (size_t i = first; i < plan.buildings.size(); i++) {
    PlannedBuilding& b = plan.buildings[i];
    // Tall buildings on broad lots become a base with a tower on it.
    if (!b.ramp && b.height >= 22.0f && std::min(b.footprint.width(), b.footprint.depth()) >= 14.0f &&
        rng.Chance(0.5f)) {
      b.tiered = true;
      b.baseHeight = b.height * rng.Range(0.3f, 0.5f);
      float ix = b.footprint.width() * rng.Range(0.15f, 0.25f), iz = b.footprint.depth() * rng.Range(0.15f, 0.25f);
      b.upper = b.footprint.Inset(ix, iz, ix, iz);
    }
    if (!b.ramp) PlanRoofBoxes(rng, b);
    b.antenna = b.height > 34.0f && rng.Chance(0.6f);
  }
}

// Mostly green, a few conifers and now and then an autumn tree.
int TreeVariant(CityRandom& rng) {
  float r = rng.Value();
  return r < 0.45f ? 0 : r < 0.75f ? 1 : r < 0.9f ? 2 : 3;
}

// A street side: props along one block edge, `along` running from `from` to `to` on the line at
// `kerb` (the kerb's coordinate) with `inward` pointing from the kerb into the block.
struct Side {
  bool alongX;     // the side runs along x (a block's south or north edge)
  float kerb;      // z (or x) of the kerb
  float inward;    // +1 or -1: from the kerb into the pavement
  float from, to;  // the side's extent along its axis
};

Vec3 OnSide(const Side& s, float t, float offset, float y = 0.0f) {
  float a = s.from + t, b = s.kerb + s.inward * offset;
  return s.alongX ? Vec3(a, y, b) : Vec3(b, y, a);
}
// Yaw that turns +Z to face the street from the side.
float FacingStreet(const Side& s) {
  if (s.alongX) return s.inward > 0 ? 180.0f : 0.0f;
  return s.inward > 0 ? -90.0f : 90.0f;
}

void PlanSideProps(CityRandom& rng, CityPlan& plan, const Side& s, bool withProps) {
  float len = s.to - s.from;  // 40 along a block side
  plan.pickupPoints.push_back(OnSide(s, len * 0.5f, 2.4f, 1.0f));
  if (!withProps) return;
  float face = FacingStreet(s);
  for (float t : {4.0f, len - 4.0f}) plan.props.push_back({PropKind::Lamp, OnSide(s, t, 0.6f), face, 1.0f, 0});
  for (float t : {12.0f, len - 12.0f})
    if (rng.Chance(0.8f))
      plan.props.push_back(
          {PropKind::Tree, OnSide(s, t, 1.0f), rng.Range(0.0f, 360.0f), rng.Range(0.85f, 1.25f), TreeVariant(rng)});
  if (rng.Chance(0.3f)) plan.props.push_back({PropKind::Bench, OnSide(s, len * 0.5f + 3.5f, 3.4f), face, 1.0f, 0});
  if (rng.Chance(0.25f)) plan.props.push_back({PropKind::Hydrant, OnSide(s, 8.0f, 0.5f), face, 1.0f, 0});
  if (rng.Chance(0.12f)) {
    float yaw = s.alongX ? 90.0f : 0.0f;
    for (float t : {len * 0.5f - 6.0f, len * 0.5f - 3.6f})
      plan.props.push_back({PropKind::Barrier, OnSide(s, t, 1.2f), yaw, 1.0f, 0});
  }
}

void PlanPlaza(CityRandom& rng, CityPlan& plan, const PlannedBlock& b, bool withProps) {
  float cx = b.interior.centerX(), cz = b.interior.centerZ();
  for (int i = 0; i < 4; i++) {
    float a = glm::radians(90.0f * i);
    plan.groundSpawnPoints.push_back(Vec3(cx + std::sin(a) * 12.0f, 0.0f, cz + std::cos(a) * 12.0f));
    plan.pickupPoints.push_back(Vec3(cx + std::sin(a + 0.8f) * 6.5f, 1.0f, cz + std::cos(a + 0.8f) * 6.5f));
  }
  if (!withProps) return;
  plan.props.push_back({PropKind::Fountain, Vec3(cx, 0, cz), 0.0f, 1.0f, 0});
  for (int i = 0; i < 8; i++) {
    float a = glm::radians(22.5f + 45.0f * i);
    plan.props.push_back({PropKind::Tree, Vec3(cx + std::sin(a) * 15.0f, 0, cz + std::cos(a) * 15.0f),
                          rng.Range(0.0f, 360.0f), rng.Range(1.0f, 1.3f), i % 2});
  }
  for (int i = 0; i < 4; i++) {
    float a = glm::radians(45.0f + 90.0f * i);
    Vec3 at(cx + std::sin(a) * 9.0f, 0, cz + std::cos(a) * 9.0f);
    plan.props.push_back({PropKind::Bench, at, glm::degrees(a) + 180.0f, 1.0f, 0});  // facing the fountain
    plan.props.push_back(
        {PropKind::Planter, Vec3(cx + std::sin(a) * 18.0f, 0, cz + std::cos(a) * 18.0f), 0.0f, 1.6f, i});
  }
}

void PlanPark(CityRandom& rng, CityPlan& plan, const PlannedBlock& b, bool withProps) {
  float cx = b.interior.centerX(), cz = b.interior.centerZ();
  plan.groundSpawnPoints.push_back(Vec3(cx, 0.0f, cz));
  plan.pickupPoints.push_back(Vec3(cx + 10.0f, 1.0f, cz));
  plan.pickupPoints.push_back(Vec3(cx, 1.0f, cz - 10.0f));
  if (!withProps) return;
  // Two paths cross the park; the trees keep off them.
  float pondX = cx + (rng.Chance(0.5f) ? -10.0f : 10.0f), pondZ = cz + (rng.Chance(0.5f) ? -10.0f : 10.0f);
  plan.props.push_back({PropKind::Pond, Vec3(pondX, 0, pondZ), 0.0f, 5.0f, 0});
  int placed = 0;
  for (int attempt = 0; attempt < 80 && placed < 14; attempt++) {
    float x = rng.Range(b.interior.x0 + 2.0f, b.interior.x1 - 2.0f),
          z = rng.Range(b.interior.z0 + 2.0f, b.interior.z1 - 2.0f);
    if (std::abs(x - cx) < 4.0f || std::abs(z - cz) < 4.0f) continue;
    if (glm::length(Vec2(x - pondX, z - pondZ)) < 7.5f) continue;
    bool crowded = false;
    for (const PlannedProp& p : plan.props)
      if (p.kind == PropKind::Tree && glm::length(Vec2(p.position.x - x, p.position.z - z)) < 4.5f) crowded = true;
    if (crowded) continue;
    plan.props.push_back(
        {PropKind::Tree, Vec3(x, 0, z), rng.Range(0.0f, 360.0f), rng.Range(0.9f, 1.5f), TreeVariant(rng)});
    placed++;
  }
  plan.props.push_back({PropKind::Bench, Vec3(cx + 4.0f, 0, cz + 8.0f), -90.0f, 1.0f, 0});
  plan.props.push_back({PropKind::Bench, Vec3(cx - 4.0f, 0, cz - 8.0f), 90.0f, 1.0f, 0});
}

// A loop round the rectangle between streets ia..ib (x) and ja..jb (z), on the right-hand lane.
TrafficLane RingLane(int ia, int ib, int ja, int jb, bool clockwise) {
  std::vector<Vec3> corners;
  // Counter-clockwise seen from above: east along the south street, north, west, south.
  for (int i = ia; i < ib; i++) corners.push_back(Vec3(StreetCenter(i), 0, StreetCenter(ja)));
  for (int j = ja; j < jb; j++) corners.push_back(Vec3(StreetCenter(ib), 0, StreetCenter(j)));
  for (int i = ib; i > ia; i--) corners.push_back(Vec3(StreetCenter(i), 0, StreetCenter(jb)));
  for (int j = jb; j > ja; j--) corners.push_back(Vec3(StreetCenter(ia), 0, StreetCenter(j)));
  if (clockwise) std::reverse(corners.begin(), corners.end());
  TrafficLane lane;
  size_t n = corners.size();
  for (size_t k = 0; k < n; k++) {
    Vec3 prev = corners[(k + n - 1) % n], here = corners[k], next = corners[(k + 1) % n];
    Vec3 in = glm::normalize(here - prev), out = glm::normalize(next - here);
    // Right of a heading in a Y-up, +Z-forward, +X-right world.
    Vec3 rightIn = glm::cross(kUp, in), rightOut = glm::cross(kUp, out);
    Vec3 offset = glm::length(in - out) < 1e-3f ? rightIn : rightIn + rightOut;
    lane.points.push_back(here + offset * kLaneOffset);
  }
  return lane;
}

std::vector<Vec3> WalkLoop(const PlannedBlock& b) {
  float x0 = StreetCenter(b.bx) + kWalkOffset, x1 = StreetCenter(b.bx + 1) - kWalkOffset;
  float z0 = StreetCenter(b.bz) + kWalkOffset, z1 = StreetCenter(b.bz + 1) - kWalkOffset;
  float mx = (x0 + x1) * 0.5f, mz = (z0 + z1) * 0.5f;
  return {Vec3(x0, 0, z0), Vec3(mx, 0, z0), Vec3(x1, 0, z0), Vec3(x1, 0, mz),
          Vec3(x1, 0, z1), Vec3(mx, 0, z1), Vec3(x0, 0, z1), Vec3(x0, 0, mz)};
}

void PlanRooftopSpawns(CityPlan& plan) {
  // Per block, the lowest roof a soldier can stand on that no ramp reaches, so that rooftop
  // soldiers are both visible from the street and stuck up there.
  auto usable = [&](const PlannedBuilding& b) {
    return !b.ramp && b.height >= 8.0f && b.height <= 32.0f && b.roof().width() >= 8.0f && b.roof().depth() >= 8.0f;
  };
  std::vector<bool> taken(plan.buildings.size(), false);
  for (int pass = 0; pass < 2 && plan.rooftopSpawnPoints.size() < 16; pass++) {
    for (size_t bi = 0; bi < plan.blocks.size(); bi++) {
      int best = -1;
      for (size_t i = 0; i < plan.buildings.size(); i++) {
        const PlannedBuilding& b = plan.buildings[i];
        if (static_cast<size_t>(b.block) != bi || taken[i] || !usable(b)) continue;
        if (best < 0 || b.height < plan.buildings[static_cast<size_t>(best)].height) best = static_cast<int>(i);
      }
      if (best < 0) continue;
      taken[static_cast<size_t>(best)] = true;
      const PlannedBuilding& b = plan.buildings[static_cast<size_t>(best)];
      plan.rooftopSpawnPoints.push_back(Vec3(b.roof().centerX(), b.roofTop() + 0.1f, b.roof().centerZ()));
      plan.rooftopBuilding.push_back(best);
    }
  }
}

}  // namespace

CityPlan PlanCity(uint64_t seed, bool withProps) {
  CityPlan plan;
  plan.seed = seed;
  CityRandom rng(seed);

  // Blocks: the middle one is the plaza, two of the ring round it are parks.
  std::vector<int> ring = {6, 7, 8, 11, 13, 16, 17, 18};
  int parkA = ring[static_cast<size_t>(rng.Range(0, 8))];
  int parkB = parkA;
  while (parkB == parkA) parkB = ring[static_cast<size_t>(rng.Range(0, 8))];
  for (int bz = 0; bz < kStreetCount - 1; bz++)
    for (int bx = 0; bx < kStreetCount - 1; bx++) {
      PlannedBlock b;
      b.bx = bx;
      b.bz = bz;
      int index = bz * (kStreetCount - 1) + bx;
      b.kind = index == 12                          ? BlockKind::Plaza
               : (index == parkA || index == parkB) ? BlockKind::Park
                                                    : BlockKind::Buildings;
      float x0 = StreetCenter(bx), x1 = StreetCenter(bx + 1), z0 = StreetCenter(bz), z1 = StreetCenter(bz + 1);
      b.area = {x0 + kHalfRoad, z0 + kHalfRoad, x1 - kHalfRoad, z1 - kHalfRoad};
      b.interior = {x0 + kPavementEdge, z0 + kPavementEdge, x1 - kPavementEdge, z1 - kPavementEdge};
      plan.blocks.push_back(b);
    }

  int rampsLeft = 6;
  for (size_t i = 0; i < plan.blocks.size(); i++) {
    const PlannedBlock& b = plan.blocks[i];
    if (b.kind == BlockKind::Buildings)
      PlanBlockBuildings(rng, plan, static_cast<int>(i), rampsLeft);
    else if (b.kind == BlockKind::Plaza)
      PlanPlaza(rng, plan, b, withProps);
    else
      PlanPark(rng, plan, b, withProps);
  }

  // Every crossing is a ground spawn point, so they spread evenly over the whole map.
  for (int i = 0; i < kStreetCount; i++)
    for (int j = 0; j < kStreetCount; j++)
      plan.groundSpawnPoints.push_back(Vec3(StreetCenter(i), 0.0f, StreetCenter(j)));

  // Pavement furniture and pickup spots along every block side.
  for (const PlannedBlock& b : plan.blocks) {
    const Rect& a = b.area;
    PlanSideProps(rng, plan, {true, a.z0, 1.0f, a.x0, a.x1}, withProps);
    PlanSideProps(rng, plan, {true, a.z1, -1.0f, a.x0, a.x1}, withProps);
    PlanSideProps(rng, plan, {false, a.x0, 1.0f, a.z0, a.z1}, withProps);
    PlanSideProps(rng, plan, {false, a.x1, -1.0f, a.z0, a.z1}, withProps);
  }
  // Lamps along the outer pavement, between the rim street and the wall.
  if (withProps) {
    float rim = StreetCenter(kStreetCount - 1) + kHalfRoad + 0.6f;
    for (int k = 0; k < kStreetCount - 1; k++) {
      float t = StreetCenter(k) + kStreetPitch * 0.5f;
      plan.props.push_back({PropKind::Lamp, Vec3(t, 0, rim), 180.0f, 1.0f, 0});
      plan.props.push_back({PropKind::Lamp, Vec3(t, 0, -rim), 0.0f, 1.0f, 0});
      plan.props.push_back({PropKind::Lamp, Vec3(rim, 0, t), -90.0f, 1.0f, 0});
      plan.props.push_back({PropKind::Lamp, Vec3(-rim, 0, t), 90.0f, 1.0f, 0});
    }
  }

  // Ramps lead onto low roofs: worth a coin up there.
  for (const PlannedBuilding& b : plan.buildings)
    if (b.ramp) plan.pickupPoints.push_back(Vec3(b.footprint.centerX(), b.height + 1.0f, b.footprint.centerZ()));

  PlanRooftopSpawns(plan);

  // Traffic: the rim, the middle ring and the ring round the plaza, both ways each.
  for (auto [lo, hi] : {std::pair{0, 5}, std::pair{1, 4}, std::pair{2, 3}})
    for (bool cw : {false, true}) plan.trafficLanes.push_back(RingLane(lo, hi, lo, hi, cw));

  // Civilians stroll round the plaza, the parks and a few busy blocks.
  for (const PlannedBlock& b : plan.blocks)
    if (b.kind != BlockKind::Buildings) plan.walkLoops.push_back(WalkLoop(b));
  for (int index : {6, 8, 16, 18}) plan.walkLoops.push_back(WalkLoop(plan.blocks[static_cast<size_t>(index)]));

  plan.walkableGround = {{-kHalfMap, -kHalfMap, kHalfMap, kHalfMap}};
  for (const PlannedBuilding& b : plan.buildings) {
    plan.walkableGround = Subtract(plan.walkableGround, b.footprint);
    if (b.ramp) plan.walkableGround = Subtract(plan.walkableGround, b.rampRect);
  }
  return plan;
}

}  // namespace mech::content::city
