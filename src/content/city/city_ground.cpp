#include "content/city/city_ground.h"

#include "content/city/city_props.h"

namespace mech::content::city {
namespace {

GroundSurface Surface(GroundKind kind, bool slab) {
  GroundSurface s;
  s.kind = kind;
  s.slab = slab;
  return s;
}

void Add(GroundSurface& s, const Rect& r, float top) {
  if (!r.empty()) s.pieces.push_back({r, s.slab ? 0.0f : top, top});
}

}  // namespace

std::vector<GroundSurface> PlanGround(const CityPlan& plan, const GroundCutCosts& costs) {
  GroundSurface asphalt = Surface(GroundKind::Asphalt, false), pavement = Surface(GroundKind::Pavement, true);
  GroundSurface plaza = Surface(GroundKind::Plaza, true), lawn = Surface(GroundKind::Lawn, true);
  GroundSurface field = Surface(GroundKind::Field, false);

  // The asphalt: a crossing where two streets meet, a stretch between two crossings on both axes.
  for (int i = 0; i < kStreetCount; i++) {
    const float s = StreetCenter(i);
    for (int k = 0; k < kStreetCount; k++) {
      const float t = StreetCenter(k);
      Add(asphalt, {s - kHalfRoad, t - kHalfRoad, s + kHalfRoad, t + kHalfRoad}, kAsphaltTop);
      if (k + 1 == kStreetCount) continue;
      const float from = t + kHalfRoad, to = StreetCenter(k + 1) - kHalfRoad;
      Add(asphalt, {s - kHalfRoad, from, s + kHalfRoad, to}, kAsphaltTop);  // north-south
      Add(asphalt, {from, s - kHalfRoad, to, s + kHalfRoad}, kAsphaltTop);  // east-west
    }
  }
  // Pavements: a slab per block (the plaza and parks get their own surface inside), and the rim.
  for (const PlannedBlock& b : plan.blocks) {
    if (b.kind == BlockKind::Buildings) {
      Add(pavement, b.area, kPavementTop);
      continue;
    }
    const Rect in = b.interior;
    for (const Rect& ring : Subtract({b.area}, in)) Add(pavement, ring, kPavementTop);
    if (b.kind == BlockKind::Plaza) {
      Add(plaza, in, kPavementTop);
      continue;
    }
    // Grass with a cross of paths.
    const float cx = in.centerX(), cz = in.centerZ();
    std::vector<Rect> lawns = Subtract({in}, {cx - 2.0f, in.z0, cx + 2.0f, in.z1});
    lawns = Subtract(lawns, {in.x0, cz - 2.0f, in.x1, cz + 2.0f});
    for (const Rect& r : lawns) Add(lawn, r, kLawnTop);
    Add(pavement, {cx - 2.0f, in.z0, cx + 2.0f, in.z1}, kPavementTop);
    // The east-west path in two, either side of the north-south one, so that no two pieces overlap.
    Add(pavement, {in.x0, cz - 2.0f, cx - 2.0f, cz + 2.0f}, kPavementTop);
    Add(pavement, {cx + 2.0f, cz - 2.0f, in.x1, cz + 2.0f}, kPavementTop);
  }
  const float rim = StreetCenter(kStreetCount - 1) + kHalfRoad;
  for (const Rect& r : Subtract({{-kHalfMap, -kHalfMap, kHalfMap, kHalfMap}}, {-rim, -rim, rim, rim}))
    Add(pavement, r, kPavementTop);
  // The fields round the map, from under the wall out to where the fog has them.
  for (const Rect& r :
       Subtract({{-kFieldHalf, -kFieldHalf, kFieldHalf, kFieldHalf}}, {-kHalfMap, -kHalfMap, kHalfMap, kHalfMap}))
    Add(field, r, kFieldTop);

  std::vector<GroundSurface> out = {std::move(asphalt), std::move(pavement), std::move(plaza), std::move(lawn),
                                    std::move(field)};
  // The fields are seen over the wall from afar, a few pixels to the square unit: cut only as far as
  // the lamps' count demands.
  GroundCutCosts fieldCosts = costs;
  fieldCosts.drawCost = costs.drawCost * 1000.0f;
  const std::vector<LampLight> lamps = StreetLampLights(plan);
  for (GroundSurface& s : out)
    for (const GroundPiece& p : s.pieces)
      s.cells.push_back(CutByLamps(p, lamps, s.kind == GroundKind::Field ? fieldCosts : costs));
  return out;
}

}  // namespace mech::content::city
