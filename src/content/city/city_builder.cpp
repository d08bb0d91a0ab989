#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "content/art/assembly.h"
#include "content/art/mesh_builder.h"
#include "content/art/primitives.h"
#include "content/city/city.h"
#include "content/city/city_detail.h"
#include "content/city/city_ground.h"
#include "content/city/city_materials.h"
#include "content/city/city_plan.h"
#include "content/city/city_props.h"
#include "content/layers.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/occluder.h"
#include "platform/render/render_settings.h"

namespace mech::content {
namespace {
using namespace art;
using namespace city;

// The street paint's height, between the asphalt and the pavements (city_ground.h has the rest).
constexpr float kMarkingTop = 0.035f;
constexpr float kShopBand = 3.2f;
constexpr float kWallHeight = 3.0f;
constexpr float kSkyFenceHeight = 400.0f;  // far above any level's flying ceiling

std::string Numbered(const char* base, size_t i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s_%02zu", base, i);
  return buf;
}

void TopQuad(MeshBuilder& b, const Rect& r, float y) {
  b.Quad(Vec3(r.x0, y, r.z0), Vec3(r.x0, y, r.z1), Vec3(r.x1, y, r.z1), Vec3(r.x1, y, r.z0), kUp);
}

// ---------------------------------------------------------------- ground and streets

// The paint of one stretch of street between two crossings, `length` from crossing centre to
// crossing centre: solid edge lines and a zebra crossing at each end in `white`, the dashed centre
// line in `yellow`, the colours per vertex so that one draw takes both. Local x runs across from
// the centre line, local z along from the stretch's middle. Every stretch of the grid is alike, so
// the city places this mesh on each one: culling and occlusion then take the paint stretch by
// stretch (it was one mesh over the whole map, always drawn), and the stretches in view still go
// in a few instanced draws.
MeshPtr BuildStretchPaint(float length, const Vec4& white, const Vec4& yellow) {
  MeshBuilder lines("StretchLines"), dashes("StretchDashes");
  const float a = -length * 0.5f, b = length * 0.5f;
  for (float t = a + kPavementEdge + 0.5f; t + 3.0f < b - kPavementEdge; t += 6.0f)
    TopQuad(dashes, {-0.12f, t, 0.12f, t + 3.0f}, kMarkingTop);
  for (float side : {-1.0f, 1.0f}) {
    float e = side * (kHalfRoad - 0.5f);
    TopQuad(lines, {e - 0.1f, a + kPavementEdge, e + 0.1f, b - kPavementEdge}, kMarkingTop);
  }
  for (float end : {a + kHalfRoad + 0.6f, b - kHalfRoad - 3.4f})
    for (float x = -kHalfRoad + 1.0f; x < kHalfRoad - 0.8f; x += 1.25f)
      TopQuad(lines, {x, end, x + 0.6f, end + 2.8f}, kMarkingTop);
  auto paint = std::make_shared<Mesh>("StreetPaint");
  for (const auto& [part, color] : {std::pair{lines.Finish(), white}, std::pair{dashes.Finish(), yellow}}) {
    const auto base = static_cast<uint32_t>(paint->positions.size());
    paint->positions.insert(paint->positions.end(), part->positions.begin(), part->positions.end());
    paint->normals.insert(paint->normals.end(), part->normals.begin(), part->normals.end());
    paint->colors.resize(paint->positions.size(), color);
    for (uint32_t i : part->indices) paint->indices.push_back(base + i);
  }
  paint->RecalculateBounds();
  return paint;
}

void BuildGround(GameObject& city, const CityPlan& plan) {
  const CityMaterials& m = Materials();
  GameObject& ground = city.engine().CreateObject("Ground", &city.transform());
  ground.SetLayer(layers::kGround);
  ground.AddComponent<BoxCollider>(Vec3(kHalfMap * 2.0f + 40.0f, 2.0f, kHalfMap * 2.0f + 40.0f), Vec3(0, -1.0f, 0));

  // The navigation ground: the map less every building and ramp, as flat triangles.
  std::vector<Vec3> verts;
  std::vector<int> tris;
  for (const Rect& r : plan.walkableGround) {
    int base = static_cast<int>(verts.size());
    verts.insert(verts.end(), {Vec3(r.x0, 0, r.z0), Vec3(r.x0, 0, r.z1), Vec3(r.x1, 0, r.z1), Vec3(r.x1, 0, r.z0)});
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  ground.AddComponent<NavMeshSource>().SetTriangles(std::move(verts), std::move(tris));

  GameObject& streets = city.engine().CreateObject("Streets", &city.transform());
  streets.SetLayer(layers::kGround);
  BuildGroundCells(streets, ground, PlanGround(plan));
  // The paint on every stretch between crossings, on both axes. A north-south stretch takes the
  // stretch's axes as they are; an east-west one is turned so that its across runs north (the
  // zebra's stripes are not centred on the line) and its along west (the stretch reads the same
  // both ways along).
  const MeshPtr paint = BuildStretchPaint(kStreetPitch, m.marking->color, m.markingYellow->color);
  GameObject& paintRoot = city.engine().CreateObject("StreetPaint", &streets.transform());
  paintRoot.SetLayer(layers::kGround);
  size_t stretch = 0;
  for (int i = 0; i < kStreetCount; i++)
    for (int k = 0; k + 1 < kStreetCount; k++)
      for (int axis = 0; axis < 2; axis++) {
        const float s = StreetCenter(i), middle = (StreetCenter(k) + StreetCenter(k + 1)) * 0.5f;
        const Vec3 at = axis == 0 ? Vec3(s, 0.0f, middle) : Vec3(middle, 0.0f, s);
        const Vec3 turn(0.0f, axis == 0 ? 0.0f : -90.0f, 0.0f);
        Part(paintRoot, Numbered("StreetPaint", stretch++), paint, m.streetPaint, at, turn)
            .GetComponent<MeshRenderer>()
            ->castShadows = false;
      }

  // The perimeter wall keeps walkers on the map.
  GameObject& wall = city.engine().CreateObject("PerimeterWall", &city.transform());
  wall.SetLayer(layers::kBuildings);
  const float t = 1.0f, half = kHalfMap + t * 0.5f;
  const Vec3 pieces[4][2] = {{Vec3(0, 0, half), Vec3(2 * half + t, kWallHeight, t)},
                             {Vec3(0, 0, -half), Vec3(2 * half + t, kWallHeight, t)},
                             {Vec3(half, 0, 0), Vec3(t, kWallHeight, 2 * half + t)},
                             {Vec3(-half, 0, 0), Vec3(t, kWallHeight, 2 * half + t)}};
  for (const auto& piece : pieces) {
    Vec3 at = piece[0] + Vec3(0, kWallHeight * 0.5f, 0);
    GameObject& side = Part(wall, "Wall", shapes::Box(), m.wall, at, Vec3(0), piece[1]);
    side.GetComponent<MeshRenderer>()->castShadows = false;
    side.AddComponent<BoxCollider>();  // the unit box scaled by the part's own scale
    auto& nav = side.AddComponent<NavMeshSource>();
    nav.area = NavSourceArea::Obstacle;
    Part(wall, "Coping", shapes::Box(), m.trim, at + Vec3(0, kWallHeight * 0.5f + 0.1f, 0), Vec3(0),
         piece[1] + Vec3(0.3f, -kWallHeight + 0.2f, 0.3f));
    // An unseen barrier above it keeps the jet over the city too: past the edge there is no
    // ground, so a change of form out there would drop the player out of the level.
    GameObject& fence = city.engine().CreateObject("SkyFence", &wall.transform());
    fence.SetLayer(layers::kBuildings);
    Vec3 fenceSize(piece[1].x, kSkyFenceHeight - kWallHeight, piece[1].z);
    fence.transform().SetLocalPosition(piece[0] + Vec3(0, kWallHeight + fenceSize.y * 0.5f, 0));
    fence.AddComponent<BoxCollider>(fenceSize, Vec3(0));
  }
}

// ---------------------------------------------------------------- buildings

// Blob shadows suit things standing in the street; under a building they would only darken the
// pavement round it.
void NoBlobShadows(GameObject& go) {
  if (auto* r = go.GetComponent<MeshRenderer>()) r->castShadows = false;
  for (Transform* child : go.transform().children()) NoBlobShadows(child->gameObject());
}

// The walls of one box of a building: windows from the shop band up to the roof, a cornice and
// a roof slab. `groundFloor` adds the shop band at street level.
void BuildMass(GameObject& building, const Vec3& origin, const Rect& r, float bottom, float top,
               const MaterialPtr& facade, const MaterialPtr& shop, bool groundFloor) {
  const CityMaterials& m = Materials();
  Vec3 c(r.centerX() - origin.x, 0, r.centerZ() - origin.z);
  float w = r.width(), d = r.depth();
  float wallFrom = bottom;
  if (groundFloor && top - bottom > kShopBand + 1.0f) {
    Part(building, "Shops", shapes::Box(), shop, c + Vec3(0, bottom + kShopBand * 0.5f, 0), Vec3(0),
         Vec3(w + 0.16f, kShopBand, d + 0.16f));
    Part(building, "Cornice", shapes::Box(), m.trim, c + Vec3(0, bottom + kShopBand, 0), Vec3(0),
         Vec3(w + 0.4f, 0.3f, d + 0.4f));
    wallFrom = bottom + kShopBand;
  }
  float wallTop = top - 0.3f, wallH = wallTop - wallFrom;
  if (wallH > 0.05f) {
    // An even number of storeys, so that storey lines fall on the box's middle and its ends.
    float storeyGuess = facade->textureScale > 0 ? 1.0f / facade->textureScale : 3.0f;
    int storeys = std::max(1, static_cast<int>(std::round(wallH / (2.0f * storeyGuess))) * 2);
    Part(building, "Walls", shapes::Box(), FacadeFor(facade, wallH / static_cast<float>(storeys)),
         c + Vec3(0, wallFrom + wallH * 0.5f, 0), Vec3(0), Vec3(w, wallH, d));
  }
  // Mostly gravel and tar, some terracotta and now and then a green roof, picked by where the
  // roof is so that the same city always has the same roofs.
  unsigned pick = static_cast<unsigned>(std::abs(r.x0 * 7.0f + r.z0 * 13.0f + top * 3.0f)) % 20u;
  const MaterialPtr& roofMat = m.roofs[pick < 8 ? 0 : pick < 13 ? 1 : pick < 17 ? 3 : 2];
  Part(building, "Roof", shapes::Box(), roofMat, c + Vec3(0, top - 0.15f, 0), Vec3(0), Vec3(w + 0.3f, 0.3f, d + 0.3f));
  Part(building, "Parapet", shapes::Box(), m.trim, c + Vec3(0, top - 0.35f, 0), Vec3(0),
       Vec3(w + 0.36f, 0.12f, d + 0.36f));
}

// A static box on the Buildings layer, with its navigation source: walkable ones give a roof,
// obstacles only block.
GameObject& SolidBox(GameObject& parent, const char* name, const Vec3& localCenter, const Vec3& size,
                     NavSourceArea area) {
  GameObject& go = parent.engine().CreateObject(name, &parent.transform());
  go.SetLayer(layers::kBuildings);
  go.transform().SetLocalPosition(localCenter);
  go.AddComponent<BoxCollider>(size);
  auto& nav = go.AddComponent<NavMeshSource>();
  nav.area = area;
  nav.SetBox(Vec3(0), size);
  return go;
}

void BuildRamp(GameObject& building, const Vec3& origin, const PlannedBuilding& b) {
  const CityMaterials& m = Materials();
  static MeshPtr wedge = MakeWedge(Vec3(1.0f));
  const Rect& r = b.rampRect;
  bool alongX = std::abs(b.rampLowEnd.x) > 0.5f;
  float run = alongX ? r.width() : r.depth(), across = alongX ? r.depth() : r.width();
  GameObject& ramp =
      Part(building, "Ramp", wedge, m.ramp, Vec3(r.centerX() - origin.x, b.height * 0.5f, r.centerZ() - origin.z),
           LookRotation(b.rampLowEnd), Vec3(across, b.height, run));
  ramp.SetLayer(layers::kBuildings);
  std::vector<Vec3> verts = wedge->positions;
  std::vector<uint32_t> idx = wedge->indices;
  ramp.AddComponent<MeshCollider>(verts, idx);
  auto& nav = ramp.AddComponent<NavMeshSource>();
  nav.SetTriangles(verts, std::vector<int>(idx.begin(), idx.end()));
  // Hazard-striped kerbs along both edges of the slope, so the way up reads from afar.
  for (float side : {-0.5f, 0.5f}) {
    Part(ramp, "Edge", wedge, m.rampStripe, Vec3(side * 1.02f, 0.02f, 0), Quat(1, 0, 0, 0), Vec3(0.06f, 1.02f, 1.0f));
  }
}

void BuildRoofBoxes(GameObject& building, const Vec3& origin, const PlannedBuilding& b) {
  const CityMaterials& m = Materials();
  for (const RoofBox& box : b.roofBoxes) {
    Vec3 local = box.center - origin;
    GameObject& go = SolidBox(building, box.tank ? "WaterTank" : "AirConditioner",
                              local + Vec3(0, box.size.y * 0.5f, 0), box.size, NavSourceArea::Obstacle);
    if (box.tank) {
      Part(go, "Tank", shapes::Cylinder(), m.tank, Vec3(0, 0.5f, 0), Vec3(0),
           Vec3(box.size.x, box.size.y * 0.6f, box.size.z));
      Part(go, "Cap", shapes::Cone(), m.roofDark, Vec3(0, box.size.y * 0.45f, 0), Vec3(0),
           Vec3(box.size.x * 1.05f, box.size.y * 0.3f, box.size.z * 1.05f));
      for (float x : {-0.35f, 0.35f})
        for (float z : {-0.35f, 0.35f})
          Part(go, "Leg", shapes::Box(), m.benchMetal, Vec3(x * box.size.x, -box.size.y * 0.35f, z * box.size.z),
               Vec3(0), Vec3(0.15f, box.size.y * 0.3f, 0.15f));
    } else {
      Part(go, "Unit", shapes::Box(), m.acUnit, Vec3(0), Vec3(0), box.size);
      static MeshPtr fan = MakeCylinder(0.5f, 1.0f, 8);  // a flat disc: eight sides read as round
      Part(go, "Fan", fan, m.fan, Vec3(0, box.size.y * 0.5f, 0), Vec3(0),
           Vec3(std::min(box.size.x, box.size.z) * 0.7f, 0.06f, std::min(box.size.x, box.size.z) * 0.7f));
    }
  }
}

CityBuilding BuildBuilding(GameObject& parent, const PlannedBuilding& b, size_t index) {
  const CityMaterials& m = Materials();
  const Rect& f = b.footprint;
  Vec3 origin(f.centerX(), 0, f.centerZ());
  GameObject& go = parent.engine().CreateObject(Numbered("Building", index), &parent.transform());
  go.SetLayer(layers::kBuildings);
  go.transform().SetLocalPosition(origin);

  const MaterialPtr& facade = m.facades[static_cast<size_t>(b.facade)];
  const MaterialPtr& shop = m.shopfronts[index % m.shopfronts.size()];
  float baseTop = b.tiered ? b.baseHeight : b.height;
  BuildMass(go, origin, f, 0.0f, baseTop, facade, shop, true);
  go.AddComponent<BoxCollider>(Vec3(f.width(), baseTop, f.depth()), Vec3(0, baseTop * 0.5f, 0));
  auto& nav = go.AddComponent<NavMeshSource>();  // walls and footprint block; the roof is an island
  nav.SetBox(Vec3(0, baseTop * 0.5f, 0), Vec3(f.width(), baseTop, f.depth()));
  if (b.tiered) {
    const Rect& u = b.upper;
    BuildMass(go, origin, u, b.baseHeight, b.height, m.facades[static_cast<size_t>(b.upperFacade)], shop, false);
    SolidBox(go, "Tower", Vec3(u.centerX() - origin.x, (b.baseHeight + b.height) * 0.5f, u.centerZ() - origin.z),
             Vec3(u.width(), b.height - b.baseHeight, u.depth()), NavSourceArea::Walkable);
  }
  if (b.ramp) BuildRamp(go, origin, b);
  BuildRoofBoxes(go, origin, b);
  if (b.antenna) {
    const Rect& roof = b.roof();
    Vec3 at(roof.centerX() - origin.x + roof.width() * 0.25f, b.height,
            roof.centerZ() - origin.z - roof.depth() * 0.2f);
    Part(go, "Antenna", shapes::Cylinder(), m.benchMetal, at + Vec3(0, 3.0f, 0), Vec3(0), Vec3(0.2f, 6.0f, 0.2f));
    Part(go, "AntennaTip", shapes::Sphere(), m.antennaTip, at + Vec3(0, 6.1f, 0), Vec3(0), Vec3(0.45f));
  }
  NoBlobShadows(go);
  AddBuildingDetailLevels(go, Vec3(f.width(), b.height, f.depth()));
  // What the masses hide: the footprint from the street to the base's roof, and a tower from the
  // street up (inside the base below its roof, so that the two outlines leave no seam).
  auto& occluder = go.AddComponent<Occluder>();
  occluder.AddBox(Vec3(0, baseTop * 0.5f, 0), Vec3(f.width(), baseTop, f.depth()));
  if (b.tiered)
    occluder.AddBox(Vec3(b.upper.centerX() - origin.x, b.height * 0.5f, b.upper.centerZ() - origin.z),
                    Vec3(b.upper.width(), b.height, b.upper.depth()));

  CityBuilding out;
  out.center = origin;
  out.size = Vec3(f.width(), b.height, f.depth());
  out.roofHeight = b.height;
  out.tiered = b.tiered;
  out.hasRamp = b.ramp;
  if (b.ramp) {
    float run = std::abs(b.rampLowEnd.x) > 0.5f ? b.rampRect.width() : b.rampRect.depth();
    Vec3 mid(b.rampRect.centerX(), 0.0f, b.rampRect.centerZ());
    out.rampFoot = mid + b.rampLowEnd * (run * 0.5f);
    out.rampTop = mid - b.rampLowEnd * (run * 0.5f) + Vec3(0, b.height, 0);
  }
  out.object = &go;
  return out;
}

// ---------------------------------------------------------------- spawn points and triggers

Ref<GameObject> SpawnPointGroup(GameObject& city, const char* name, const char* childName,
                                const std::vector<Vec3>& points) {
  GameObject& group = city.engine().CreateObject(name, &city.transform());
  for (size_t i = 0; i < points.size(); i++) {
    GameObject& p = city.engine().CreateObject(Numbered(childName, i), &group.transform());
    p.SetLayer(layers::kSpawnPoint);
    p.transform().SetLocalPosition(points[i]);
    // The sphere sits on the surface, so an overlap test finds what stands on the point.
    p.AddComponent<SphereCollider>(1.0f, Vec3(0, 1.0f, 0), true);
  }
  return &group;
}

}  // namespace

GameObject& SetUpCityLighting(Engine& engine, Transform* parent) {
  RenderSettings& s = RenderSettings::Current();
  s.fog = true;
  s.fogMode = FogMode::Linear;
  s.fogStartDistance = 70.0f;
  s.fogEndDistance = 330.0f;
  s.fogColor = Vec3(0.76f, 0.83f, 0.92f);
  s.skyTopColor = Vec3(0.22f, 0.46f, 0.86f);
  s.skyHorizonColor = Vec3(0.78f, 0.85f, 0.94f);
  s.skyGroundColor = Vec3(0.58f, 0.66f, 0.60f);  // under the horizon: the fogged fields
  s.ambientLight = Vec3(0.34f, 0.36f, 0.43f);
  s.blobShadows = true;
  s.shadowStrength = 0.45f;

  GameObject& sun = engine.CreateObject("Sun", parent);
  auto& light = sun.AddComponent<Light>(LightType::Directional);
  light.color = Vec3(1.0f, 0.94f, 0.82f);
  light.intensity = 0.95f;
  sun.transform().SetEulerAngles(Vec3(52.0f, -38.0f, 0.0f));
  // A weak blue light from the other side keeps shaded walls from going flat.
  GameObject& fill = engine.CreateObject("SkyFill", parent);
  auto& fillLight = fill.AddComponent<Light>(LightType::Directional);
  fillLight.color = Vec3(0.55f, 0.65f, 0.85f);
  fillLight.intensity = 0.32f;
  fill.transform().SetEulerAngles(Vec3(30.0f, 150.0f, 0.0f));
  return sun;
}

CityLayout BuildCity(Engine& engine, const CityOptions& options) {
  layers::RegisterLayerNames();
  CityPlan plan = PlanCity(options.seed, options.props);

  GameObject& city = engine.CreateObject("City");
  // Everything is built while the city is inactive, so colliders, sources and lights start once,
  // in their final places.
  city.SetActive(false);

  CityLayout layout;
  layout.seed = options.seed;
  layout.root = &city;
  BuildGround(city, plan);

  GameObject& buildings = engine.CreateObject("Buildings", &city.transform());
  for (size_t i = 0; i < plan.buildings.size(); i++)
    layout.buildings.push_back(BuildBuilding(buildings, plan.buildings[i], i));

  if (options.props) {
    GameObject& props = engine.CreateObject("Props", &city.transform());
    for (const PlannedProp& p : plan.props) BuildProp(props, p);
  }

  layout.groundSpawnPoints = plan.groundSpawnPoints;
  layout.rooftopSpawnPoints = plan.rooftopSpawnPoints;
  layout.rooftopBuilding = plan.rooftopBuilding;
  layout.spawnPointsRoot = SpawnPointGroup(city, "SpawnPoints", "SpawnPoint", plan.groundSpawnPoints);
  layout.buildingSpawnPointsRoot =
      SpawnPointGroup(city, "BuildingSpawnPoints", "BuildingSpawnPoint", plan.rooftopSpawnPoints);
  layout.pickupPoints = plan.pickupPoints;
  layout.trafficLanes = plan.trafficLanes;
  layout.civilianWalkLoops = plan.walkLoops;
  layout.boundsMin = Vec3(-kHalfMap, 0.0f, -kHalfMap);
  layout.boundsMax = Vec3(kHalfMap, 40.0f, kHalfMap);

  GameObject& fail = engine.CreateObject("LevelFailTrigger", &city.transform());
  fail.transform().SetLocalPosition(Vec3(0, -30.0f, 0));
  fail.AddComponent<BoxCollider>(Vec3(2000.0f, 10.0f, 2000.0f), Vec3(0.0f), true);
  layout.levelFailTrigger = &fail;

  if (options.renderSettings) layout.sun = &SetUpCityLighting(engine, &city.transform());
  city.SetActive(true);
  int ramps = 0;
  for (const CityBuilding& b : layout.buildings) ramps += b.hasRamp;
  Log::Info("City " + std::to_string(options.seed) + ": " + std::to_string(layout.buildings.size()) + " buildings (" +
            std::to_string(ramps) + " with ramps), " + std::to_string(layout.groundSpawnPoints.size()) +
            " ground and " + std::to_string(layout.rooftopSpawnPoints.size()) + " rooftop spawn points, " +
            std::to_string(layout.pickupPoints.size()) + " pickup points, " + std::to_string(plan.props.size()) +
            " props");
  return layout;
}

}  // namespace mech::content
