#include "content/city/city_ground.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "content/art/assembly.h"
#include "content/art/mesh_builder.h"
#include "content/city/city_materials.h"
#include "content/city/city_props.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"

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

// Beyond the per-vertex distance, by this much more, before a piece is drawn whole.
constexpr float kWholePieceMargin = 10.0f;

struct Look {
  const char* name;
  const MaterialPtr& material;
};

Look LookOf(GroundKind k) {
  const CityMaterials& m = Materials();
  switch (k) {
    case GroundKind::Asphalt:
      return {"Asphalt", m.asphalt};
    case GroundKind::Pavement:
      return {"Pavements", m.pavement};
    case GroundKind::Plaza:
      return {"Plaza", m.plaza};
    case GroundKind::Lawn:
      return {"Parks", m.grass};
    case GroundKind::Field:
      return {"Field", m.outerGrass};
  }
  return {"Pavements", m.pavement};
}

std::string Numbered(const char* base, size_t i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s_%02zu", base, i);
  return buf;
}

// The mesh of `area` (a cell or a whole piece): its top, listing every corner of the cells beside it
// at the same height (`level`), and for a raised piece the sides of the piece that run along it.
MeshPtr GroundMesh(const char* name, const Rect& area, const GroundPiece& piece, bool slab,
                   const std::vector<Rect>& level) {
  art::MeshBuilder b(name);
  const float top = piece.top, y0 = piece.bottom;
  const std::vector<Vec2> outline = ConformingOutline(area, level);
  auto at = [&](const Vec2& v) { return Vec3(v.x, top, v.y); };
  if (outline.size() == 4) {
    b.Quad(at(outline[0]), at(outline[1]), at(outline[2]), at(outline[3]), kUp);
  } else {
    const Vec3 middle(area.centerX(), top, area.centerZ());
    for (size_t k = 0; k < outline.size(); k++)
      b.Triangle(middle, at(outline[k]), at(outline[(k + 1) % outline.size()]), kUp);
  }
  if (slab) {
    const Rect& p = piece.area;
    const Rect& c = area;
    if (c.z0 == p.z0)
      b.Quad(Vec3(c.x0, y0, c.z0), Vec3(c.x1, y0, c.z0), Vec3(c.x1, top, c.z0), Vec3(c.x0, top, c.z0), -kForward);
    if (c.z1 == p.z1)
      b.Quad(Vec3(c.x0, y0, c.z1), Vec3(c.x0, top, c.z1), Vec3(c.x1, top, c.z1), Vec3(c.x1, y0, c.z1), kForward);
    if (c.x0 == p.x0)
      b.Quad(Vec3(c.x0, y0, c.z0), Vec3(c.x0, top, c.z0), Vec3(c.x0, top, c.z1), Vec3(c.x0, y0, c.z1), -kRight);
    if (c.x1 == p.x1)
      b.Quad(Vec3(c.x1, y0, c.z0), Vec3(c.x1, y0, c.z1), Vec3(c.x1, top, c.z1), Vec3(c.x1, top, c.z0), kRight);
  }
  return b.Finish();
}

MeshRenderer& GroundPart(GameObject& parent, const std::string& name, const MeshPtr& mesh, const MaterialPtr& m,
                         const Vec3& localPos) {
  GameObject& go = art::Part(parent, name, mesh, m, localPos);
  auto* r = go.GetComponent<MeshRenderer>();
  r->castShadows = false;
  return *r;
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

void BuildGroundCells(GameObject& streets, GameObject& fields, const std::vector<GroundSurface>& surfaces) {
  for (const GroundSurface& s : surfaces) {
    const float top = s.pieces.empty() ? 0.0f : s.pieces.front().top;
    std::vector<Rect> level;  // every cell whose top is at this surface's height
    for (const GroundSurface& o : surfaces)
      for (size_t i = 0; i < o.pieces.size(); i++)
        if (o.pieces[i].top == top) level.insert(level.end(), o.cells[i].begin(), o.cells[i].end());
    const Look look = LookOf(s.kind);
    GameObject& root = s.kind == GroundKind::Field ? fields : streets;
    GameObject& group = root.engine().CreateObject(look.name, &root.transform());
    group.SetLayer(root.layer());
    for (size_t i = 0; i < s.pieces.size(); i++) {
      const GroundPiece& piece = s.pieces[i];
      const std::vector<Rect>& cells = s.cells[i];
      const std::string name = Numbered(look.name, i);
      if (cells.size() == 1) {
        GroundPart(group, name, GroundMesh(look.name, cells[0], piece, s.slab, level), look.material, Vec3(0.0f));
        continue;
      }
      // The piece's object sits at its middle, which the level of detail measures from; its parts
      // are placed back by as much, so their meshes stay in the city's own coordinates (and the
      // patterns run on across cells).
      const Rect& p = piece.area;
      const Vec3 middle(p.centerX(), top, p.centerZ());
      GameObject& holder = art::Pivot(group, name, middle, Vec3(0.0f));
      LOD near, whole;
      for (size_t k = 0; k < cells.size(); k++)
        near.renderers.emplace_back(&GroundPart(holder, Numbered("Cell", k),
                                                GroundMesh(look.name, cells[k], piece, s.slab, level), look.material,
                                                -middle));
      whole.renderers.emplace_back(
          &GroundPart(holder, "Whole", GroundMesh(look.name, p, piece, s.slab, level), look.material, -middle));
      const float halfDiagonal = glm::length(Vec3(p.width(), piece.top - piece.bottom, p.depth()) * 0.5f);
      near.screenRelativeTransitionHeight = LODGroup::ScreenRelativeHeight(
          1.0f, kPerVertexLightFrom + halfDiagonal + kWholePieceMargin, kGroundDetailFieldOfView);
      whole.screenRelativeTransitionHeight = 0.0f;
      auto& lod = holder.AddComponent<LODGroup>();
      lod.size = 1.0f;
      lod.SetLODs({std::move(near), std::move(whole)});
    }
  }
}

}  // namespace mech::content::city
