// The city's ground cut into cells by the lamps over it: cells cover each piece exactly, none is
// reached by more lamps than a draw takes (so no lamp pool is ever dropped at a cell's border),
// ground out of every lamp's reach gets cells of its own that take none, the ground covers the map
// without gaps or overlaps, and the lamps the cutter plans with are the ones the city lights.
#include "content/city/city_ground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/city/city.h"
#include "content/city/city_plan.h"
#include "platform/core/runtime.h"
#include "platform/render/light.h"
#include "platform/render/lod_group.h"
#include "platform/render/nearest_lights.h"
#include "platform/render/render_world.h"

namespace mech::content::city {
namespace {

float Area(const Rect& r) { return r.width() * r.depth(); }

// Every cell inside the piece, no two overlapping, their areas adding up to the piece's.
void ExpectExactCover(const Rect& piece, const std::vector<Rect>& cells) {
  float area = 0.0f;
  for (size_t i = 0; i < cells.size(); i++) {
    const Rect& c = cells[i];
    EXPECT_FALSE(c.empty());
    EXPECT_TRUE(c.x0 >= piece.x0 && c.z0 >= piece.z0 && c.x1 <= piece.x1 && c.z1 <= piece.z1)
        << "cell " << i << " leaves the piece";
    for (size_t k = i + 1; k < cells.size(); k++) EXPECT_FALSE(c.Overlaps(cells[k])) << "cells " << i << ", " << k;
    area += Area(c);
  }
  EXPECT_NEAR(area, Area(piece), 1e-3f * Area(piece));
}

const Rect* CellAt(const std::vector<Rect>& cells, float x, float z) {
  for (const Rect& c : cells)
    if (c.Contains(x, z)) return &c;
  return nullptr;
}

// The lamps along a block side in the city: 5 units up, reaching 10.
LampLight Lamp(float x, float z) { return {Vec3(x, 5.0f, z), 10.0f}; }

TEST(GroundCells, APieceIsCutWhereItsLampsReachEndAndNoCellTakesMoreThanADrawHas) {
  struct Probe {
    float x, z;
    int lamps;  // reaching the cell at the point
  };
  struct Case {
    const char* name;
    GroundPiece piece;
    std::vector<LampLight> lamps;
    std::vector<Probe> probes;
    size_t mostCells;
  } cases[] = {
      {"no lamp reaches: the piece stays whole",
       {{0, -6, 48, 6}, 0.02f, 0.02f},
       {Lamp(4, 30), Lamp(70, 0)},
       {{24, 0, 0}},
       1},
      {"a stretch between two crossings: lamps at both ends, none in the middle",
       {{0, -6, 48, 6}, 0.02f, 0.02f},
       {Lamp(4, 6.6f), Lamp(4, -6.6f), Lamp(44, 6.6f), Lamp(44, -6.6f), Lamp(0.6f, 10), Lamp(0.6f, -10),
        Lamp(47.4f, 10), Lamp(47.4f, -10)},
       {{24, 0, 0}, {1, 0, 4}, {47, 0, 4}},
       7},
      {"a crossing under eight lamps: cut until none takes more than four",
       {{-6, -6, 6, 6}, 0.02f, 0.02f},
       {Lamp(10, 6.6f), Lamp(6.6f, 10), Lamp(-10, 6.6f), Lamp(-6.6f, 10), Lamp(10, -6.6f), Lamp(6.6f, -10),
        Lamp(-10, -6.6f), Lamp(-6.6f, -10)},
       {},
       8},
      {"a raised slab with one lamp over its middle: the pool gets a cell, the rest none",
       {{0, 0, 40, 40}, 0.0f, 0.09f},
       {Lamp(20, 20)},
       {{20, 20, 1}, {2, 2, 0}, {38, 20, 0}, {20, 38, 0}},
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Rect> cells = CutByLamps(c.piece, c.lamps);
    ExpectExactCover(c.piece.area, cells);
    EXPECT_LE(cells.size(), c.mostCells);
    for (const Rect& cell : cells)
      EXPECT_LE(LampsReaching({cell, c.piece.bottom, c.piece.top}, c.lamps), 4)
          << cell.x0 << "," << cell.z0 << " - " << cell.x1 << "," << cell.z1;
    for (const Probe& p : c.probes) {
      const Rect* cell = CellAt(cells, p.x, p.z);
      ASSERT_NE(cell, nullptr) << p.x << "," << p.z;
      EXPECT_EQ(LampsReaching({*cell, c.piece.bottom, c.piece.top}, c.lamps), p.lamps) << p.x << "," << p.z;
    }
  }
}

TEST(GroundCells, AnOutlineTakesInTheCornersOfItsNeighboursOnItsEdges) {
  // A stretch's end meets a crossing cut in two along the street: the crossing's middle corner lies
  // on the stretch's edge, so the stretch's outline has it too (and the crossing halves need nothing).
  const Rect stretch{-6, 6, 6, 30}, west{-6, -6, 0, 6}, east{0, -6, 6, 6};
  const std::vector<Rect> all = {stretch, west, east};
  EXPECT_EQ(ConformingOutline(stretch, all), (std::vector<Vec2>{{-6, 6}, {0, 6}, {6, 6}, {6, 30}, {-6, 30}}));
  EXPECT_EQ(ConformingOutline(west, all).size(), 4u);
  EXPECT_EQ(ConformingOutline(Rect{100, 100, 110, 110}, all).size(), 4u) << "a cell with no neighbours";
}

// The city's own plan: every cell of the map's ground (asphalt, pavements, plaza, lawns) inside the
// map, none overlapping another, the map covered; the fields round it; each road point in exactly one
// asphalt cell; no cell under more lamps than a draw takes; most of the asphalt under fewer than four.
TEST(GroundCells, TheCitysGroundCoversTheMapOnceAndNoCellIsUnderMoreThanFourLamps) {
  const CityPlan plan = PlanCity(CityOptions{}.seed, true);
  const std::vector<LampLight> lamps = StreetLampLights(plan);
  ASSERT_GT(lamps.size(), 100u);
  const std::vector<GroundSurface> ground = PlanGround(plan);
  std::vector<Rect> map, fields, asphalt;
  float asphaltArea = 0.0f, lamplessAsphalt = 0.0f, fourLampAsphalt = 0.0f;
  for (const GroundSurface& s : ground)
    for (size_t i = 0; i < s.pieces.size(); i++) {
      ExpectExactCover(s.pieces[i].area, s.cells[i]);
      for (const Rect& c : s.cells[i]) {
        const int reaching = LampsReaching({c, s.pieces[i].bottom, s.pieces[i].top}, lamps);
        EXPECT_LE(reaching, 4) << "a cell at " << c.x0 << "," << c.z0;
        (s.kind == GroundKind::Field ? fields : map).push_back(c);
        if (s.kind != GroundKind::Asphalt) continue;
        asphalt.push_back(c);
        asphaltArea += Area(c);
        if (reaching == 0) lamplessAsphalt += Area(c);
        if (reaching > 2) fourLampAsphalt += Area(c);
      }
    }
  ExpectExactCover({-kHalfMap, -kHalfMap, kHalfMap, kHalfMap}, map);
  float fieldArea = 0.0f;
  for (const Rect& f : fields) {
    EXPECT_FALSE(f.Overlaps({-kHalfMap, -kHalfMap, kHalfMap, kHalfMap}));
    fieldArea += Area(f);
  }
  EXPECT_NEAR(fieldArea, 4.0f * (kFieldHalf * kFieldHalf - kHalfMap * kHalfMap), 1.0f);
  // As one mesh all of it took four lamps.
  EXPECT_GT(lamplessAsphalt, 0.25f * asphaltArea) << "the middles of the stretches take no lamp";
  EXPECT_LT(fourLampAsphalt, 0.3f * asphaltArea) << "four only near the crossings' corners";

  // Along and across every street, points off any cut: each in exactly one cell of the map's ground,
  // and that one asphalt.
  const float far = kHalfMap - 4.0f;
  for (int i = 0; i < kStreetCount; i++)
    for (float along = -far + 0.37f; along < far; along += 1.9f)
      for (float across : {-5.63f, -0.41f, 3.17f})
        for (int axis = 0; axis < 2; axis++) {
          const float s = StreetCenter(i);
          const float x = axis == 0 ? s + across : along, z = axis == 0 ? along : s + across;
          int in = 0;
          for (const Rect& c : map) in += c.Contains(x, z) ? 1 : 0;
          EXPECT_EQ(in, 1) << x << "," << z;
          EXPECT_NE(CellAt(asphalt, x, z), nullptr) << x << "," << z;
        }
}

// The built city: the lamps the ground was cut by are the city's lights, and each ground cell's
// renderer (its own box) is reached by at most four of them, as the draws' light selection sees it;
// many by none. A cut piece drawn whole (one draw, its lamps capped) is drawn so only from where its
// nearest point is lit per vertex.
TEST(GroundCells, EveryGroundRendererOfTheCityIsReachedByTheFewLampsItWasCutFor) {
  Engine engine;
  BuildCity(engine);
  std::vector<PointLightData> lights;
  for (const Light* l : engine.System<RenderWorld>().lights())
    if (l->type == LightType::Point) lights.push_back({l->transform().position(), l->range, l->color});
  const std::vector<LampLight> planned = StreetLampLights(PlanCity(CityOptions{}.seed, true));
  ASSERT_EQ(lights.size(), planned.size());
  for (const LampLight& p : planned) {
    bool found = false;
    for (const PointLightData& l : lights)
      found = found || (glm::length(l.position - p.position) < 1e-3f && l.range == p.range);
    EXPECT_TRUE(found) << "no light at " << p.position.x << "," << p.position.y << "," << p.position.z;
  }
  NearestLights nearest;
  nearest.BeginFrame(lights, Vec3(0.0f, 50.0f, 0.0f));
  int cells = 0, lampless = 0, wholes = 0;
  for (MeshRenderer* r : engine.System<RenderWorld>().renderers()) {
    bool ground = false;
    for (const Transform* t = r->transform().parent(); t && !ground; t = t->parent())
      ground = t->name() == "Asphalt" || t->name() == "Pavements" || t->name() == "Plaza" || t->name() == "Parks" ||
               t->name() == "Field";
    if (!ground) continue;
    if (r->name() == "Whole") {
      wholes++;
      const LODGroup* lod = r->transform().parent()->gameObject().GetComponent<LODGroup>();
      ASSERT_NE(lod, nullptr);
      // A camera nearer than the per-vertex distance to the piece is within that plus the half
      // diagonal of its middle: there the cells are drawn.
      const float within = kPerVertexLightFrom + glm::length(r->worldBounds().extents);
      EXPECT_EQ(lod->LevelFor(LODGroup::ScreenRelativeHeight(lod->size, within, kGroundDetailFieldOfView)), 0);
      EXPECT_EQ(lod->LevelFor(LODGroup::ScreenRelativeHeight(lod->size, within * 3.0f, kGroundDetailFieldOfView)), 1);
      continue;
    }
    cells++;
    int reaching = 0;
    for (const PointLightData& l : lights) reaching += LightReaches(l.position, l.range, r->worldBounds()) ? 1 : 0;
    EXPECT_LE(reaching, NearestLights::kMaxPerObject) << r->name();
    EXPECT_EQ(nearest.For(r->worldBounds()).count, reaching) << r->name() << ": every lamp that reaches it is taken";
    lampless += reaching == 0 ? 1 : 0;
  }
  EXPECT_GT(cells, 200);
  EXPECT_GT(wholes, 50);
  EXPECT_GT(lampless * 4, cells) << "a good share of the ground takes the variant without point lights";
}

}  // namespace
}  // namespace mech::content::city
