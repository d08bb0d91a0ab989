// The gameplay city: enough buildings and spawn points in the right places, backed by real
// colliders; ramps that a walker can climb; lanes on the asphalt; the same city from the same
// seed; and a navigation surface where roofs are islands unless a ramp leads up.
#include "content/city/city.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "content/city/city_plan.h"
#include "content/layers.h"
#include "platform/core/runtime.h"
#include "platform/nav/navigation_world.h"
#include "platform/physics/physics.h"
#include "platform/render/light.h"
#include "platform/render/render_world.h"

namespace mech::content {
namespace {

int BuildingsMask() { return LayerMask::GetMask({layers::kBuildings}); }

bool InsideAnyBuilding(const CityLayout& city, const Vec3& p, float margin) {
  for (const CityBuilding& b : city.buildings)
    if (b.FootprintContains(p.x, p.z, margin)) return true;
  return false;
}

bool OnAsphalt(const Vec3& p) {
  for (int i = 0; i < city::kStreetCount; i++) {
    float s = city::StreetCenter(i);
    if (std::abs(p.x - s) <= city::kHalfRoad || std::abs(p.z - s) <= city::kHalfRoad) return true;
  }
  return false;
}

TEST(City, HasEnoughVariedBuildingsOnAMapOfAtLeast300) {
  Engine engine;
  CityLayout city = BuildCity(engine);
  EXPECT_GE(city.boundsSize().x, 300.0f);
  EXPECT_GE(city.boundsSize().z, 300.0f);
  ASSERT_GE(city.buildings.size(), 60u);
  int low = 0, tall = 0, ramps = 0;
  for (const CityBuilding& b : city.buildings) {
    EXPECT_GE(b.size.y, 5.0f);
    EXPECT_LE(b.size.y, 40.0f);
    EXPECT_TRUE(b.object) << "building without its object";
    low += b.size.y <= 8.0f;
    tall += b.size.y >= 25.0f;
    ramps += b.hasRamp;
    // Every building stands inside the map and off the streets.
    EXPECT_FALSE(OnAsphalt(b.center)) << b.center.x << "," << b.center.z;
    EXPECT_LT(std::abs(b.center.x) + b.size.x * 0.5f, city::kHalfMap);
  }
  EXPECT_GE(low, 10);
  EXPECT_GE(tall, 5);
  EXPECT_GE(ramps, 3);
  ASSERT_TRUE(city.levelFailTrigger);
  EXPECT_NEAR(city.levelFailTrigger->transform().position().y, -30.0f, 1e-4f);
  auto* fail = city.levelFailTrigger->GetComponent<BoxCollider>();
  ASSERT_NE(fail, nullptr);
  EXPECT_TRUE(fail->isTrigger());
  EXPECT_GE(fail->size().x, city.boundsSize().x);
}

TEST(City, TheEdgeOfTheMapStopsWalkersAndFlyersAtEveryHeight) {
  // The jet flies above the visible wall; without a barrier up there it leaves the map and a
  // change of form out over the fields drops the player through nothing.
  Engine engine;
  BuildCity(engine);
  const float inside = city::kHalfMap - 2.0f;
  const Vec3 outward[] = {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)};
  for (float height : {1.5f, 20.0f, 45.0f, 70.0f, 150.0f}) {
    for (const Vec3& dir : outward) {
      Vec3 from = dir * inside + Vec3(0, height, 0);
      RaycastHit hit;
      EXPECT_TRUE(Physics::Raycast(from, dir, hit, 10.0f, BuildingsMask(), QueryTriggers::Ignore))
          << "open at height " << height << " towards " << dir.x << "," << dir.z;
    }
  }
}

TEST(City, GroundSpawnPointsAreChildrenOfOneRootAndStandClearOfBuildings) {
  Engine engine;
  CityLayout city = BuildCity(engine);
  ASSERT_TRUE(city.spawnPointsRoot);
  EXPECT_EQ(city.spawnPointsRoot->name(), "SpawnPoints");
  Transform& root = city.spawnPointsRoot->transform();
  ASSERT_GE(city.groundSpawnPoints.size(), 24u);
  ASSERT_EQ(static_cast<size_t>(root.childCount()), city.groundSpawnPoints.size());
  Vec3 lo(1e9f), hi(-1e9f);
  for (Transform* child : root.children()) {
    Vec3 p = child->position();
    auto* sphere = child->gameObject().GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_FLOAT_EQ(sphere->radius(), 1.0f);
    EXPECT_FALSE(InsideAnyBuilding(city, p, 1.0f)) << p.x << "," << p.z;
    // The real colliders agree: nothing solid where a soldier would appear.
    EXPECT_TRUE(Physics::OverlapSphere(p + Vec3(0, 1.0f, 0), 0.9f, BuildingsMask(), QueryTriggers::Ignore).empty())
        << p.x << "," << p.z;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Spread over the whole map, not bunched in one corner.
  EXPECT_GE(hi.x - lo.x, 250.0f);
  EXPECT_GE(hi.z - lo.z, 250.0f);
}

TEST(City, RooftopSpawnPointsSitJustAboveTheirRoofs) {
  Engine engine;
  CityLayout city = BuildCity(engine);
  ASSERT_TRUE(city.buildingSpawnPointsRoot);
  EXPECT_EQ(city.buildingSpawnPointsRoot->name(), "BuildingSpawnPoints");
  ASSERT_GE(city.rooftopSpawnPoints.size(), 12u);
  ASSERT_EQ(city.rooftopBuilding.size(), city.rooftopSpawnPoints.size());
  EXPECT_EQ(static_cast<size_t>(city.buildingSpawnPointsRoot->transform().childCount()),
            city.rooftopSpawnPoints.size());
  for (size_t i = 0; i < city.rooftopSpawnPoints.size(); i++) {
    Vec3 p = city.rooftopSpawnPoints[i];
    const CityBuilding& b = city.buildings.at(static_cast<size_t>(city.rooftopBuilding[i]));
    EXPECT_TRUE(b.FootprintContains(p.x, p.z, -1.0f));
    EXPECT_GT(p.y, b.roofHeight);
    EXPECT_LT(p.y, b.roofHeight + 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(p + Vec3(0, 0.5f, 0), -kUp, hit, 50.0f, BuildingsMask(), QueryTriggers::Ignore));
    EXPECT_NEAR(hit.point.y, b.roofHeight, 0.05f) << "point " << i << " floats or sinks";
  }
}

TEST(City, RampsRiseEvenlyFromThePavementToTheRoof) {
  Engine engine;
  CityLayout city = BuildCity(engine);
  int checked = 0;
  for (const CityBuilding& b : city.buildings) {
    if (!b.hasRamp) continue;
    checked++;
    // Heights along the ramp's middle line: a ray from above meets the slope where it should.
    for (float f : {0.1f, 0.5f, 0.9f}) {
      Vec3 at = glm::mix(b.rampFoot, Vec3(b.rampTop.x, 0, b.rampTop.z), f);
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(at + Vec3(0, 60.0f, 0), -kUp, hit, 80.0f, BuildingsMask(), QueryTriggers::Ignore));
      EXPECT_NEAR(hit.point.y, b.roofHeight * f, 0.25f) << "at " << f << " of the ramp";
    }
    // Gentle enough to walk.
    float run = glm::length(Vec3(b.rampTop.x, 0, b.rampTop.z) - b.rampFoot);
    EXPECT_LT(glm::degrees(std::atan2(b.roofHeight, run)), 30.0f);
    EXPECT_FALSE(InsideAnyBuilding(city, b.rampFoot + (b.rampFoot - Vec3(b.rampTop.x, 0, b.rampTop.z)) * 0.05f, 0.0f));
  }
  EXPECT_GE(checked, 3);
}

TEST(City, TrafficLanesAreClosedAxisAlignedLoopsOnTheAsphalt) {
  Engine engine;
  CityLayout city = BuildCity(engine);
  ASSERT_GE(city.trafficLanes.size(), 2u);
  for (const TrafficLane& lane : city.trafficLanes) {
    ASSERT_TRUE(lane.closed);
    ASSERT_GE(lane.points.size(), 4u);
    for (size_t i = 0; i < lane.points.size(); i++) {
      Vec3 a = lane.points[i], b = lane.points[(i + 1) % lane.points.size()];
      EXPECT_TRUE(OnAsphalt(a)) << a.x << "," << a.z;
      EXPECT_FALSE(InsideAnyBuilding(city, a, 0.0f));
      // Straight along a street: one coordinate stays put from point to point.
      EXPECT_TRUE(std::abs(a.x - b.x) < 1e-3f || std::abs(a.z - b.z) < 1e-3f) << i;
      EXPECT_TRUE(OnAsphalt((a + b) * 0.5f));
    }
  }
  // Each direction of a street has its own lane: a lane and its reverse never share points.
  const auto& a = city.trafficLanes[0].points;
  const auto& b = city.trafficLanes[1].points;
  for (const Vec3& p : a)
    for (const Vec3& q : b) EXPECT_GT(glm::length(p - q), 1.0f);
  for (const auto& loop : city.civilianWalkLoops)
    for (const Vec3& p : loop) {
      EXPECT_FALSE(OnAsphalt(p));
      EXPECT_FALSE(InsideAnyBuilding(city, p, 0.5f));
    }
  for (const Vec3& p : city.pickupPoints) EXPECT_FALSE(InsideAnyBuilding(city, p, 0.3f) && p.y < 2.0f);
}

TEST(City, SameSeedGivesTheSameCityAndAnotherSeedAnother) {
  auto snapshot = [](uint64_t seed) {
    Engine engine;
    CityOptions options;
    options.seed = seed;
    CityLayout city = BuildCity(engine, options);
    std::vector<float> values;
    for (const CityBuilding& b : city.buildings)
      values.insert(values.end(), {b.center.x, b.center.z, b.size.x, b.size.y, b.size.z, b.hasRamp ? 1.0f : 0.0f});
    for (const Vec3& p : city.rooftopSpawnPoints) values.insert(values.end(), {p.x, p.y, p.z});
    for (const Vec3& p : city.groundSpawnPoints) values.insert(values.end(), {p.x, p.y, p.z});
    values.push_back(static_cast<float>(engine.FindObjectsOfType<Collider>().size()));
    return values;
  };
  std::vector<float> a = snapshot(7), b = snapshot(7), c = snapshot(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

// The window's renderer builds its programs for the city's lights and fog before any level exists,
// from the constants; a city that lit itself otherwise would compile its own behind them.
TEST(City, LightsItselfAsTheRendererPreparesFor) {
  Engine engine;
  RenderSettings::Current().fog = false;
  RenderSettings::Current().fogMode = FogMode::ExponentialSquared;
  BuildCity(engine);
  int directional = 0;
  for (const Light* l : engine.FindObjectsOfType<Light>()) directional += l->type == LightType::Directional ? 1 : 0;
  EXPECT_EQ(directional, kCityDirectionalLights);
  EXPECT_TRUE(RenderSettings::Current().fog);
  EXPECT_EQ(RenderSettings::Current().fogMode, kCityFog);
}

TEST(City, RoofsAreNavigationIslandsUnlessARampLeadsUp) {
  Engine engine;
  CityOptions options;
  options.props = false;  // the furniture only adds small obstacles; the bake is faster without
  CityLayout city = BuildCity(engine, options);
  auto& nav = engine.System<NavigationWorld>();
  NavBakeResult bake = nav.Bake();
  ASSERT_TRUE(bake.ok);

  const Vec3 street = city.groundSpawnPoints.front();
  NavMeshPath path;
  // Across the map at street level.
  ASSERT_TRUE(nav.CalculatePath(street, city.groundSpawnPoints.back(), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  // From a rooftop spawn point down to the street: no way down.
  int stuck = 0;
  for (const Vec3& roof : city.rooftopSpawnPoints) {
    NavMeshPath up;
    nav.CalculatePath(roof, street, up);
    EXPECT_NE(up.status, NavMeshPathStatus::Complete) << roof.x << "," << roof.z;
    stuck += up.status != NavMeshPathStatus::Complete;
  }
  EXPECT_EQ(stuck, static_cast<int>(city.rooftopSpawnPoints.size()));
  // A roof with a ramp is reached from the street.
  for (const CityBuilding& b : city.buildings) {
    if (!b.hasRamp) continue;
    NavMeshPath up;
    ASSERT_TRUE(nav.CalculatePath(street, b.center + Vec3(0, b.roofHeight, 0), up));
    EXPECT_EQ(up.status, NavMeshPathStatus::Complete);
    ASSERT_FALSE(up.corners.empty());
    EXPECT_NEAR(up.corners.back().y, b.roofHeight, 0.6f);
    break;
  }
  // Nothing walkable inside a building at ground level.
  for (const CityBuilding& b : city.buildings) {
    auto sample = nav.SamplePosition(b.center + Vec3(0, 0.2f, 0), 1.0f);
    EXPECT_FALSE(sample.has_value()) << "walkable pocket inside building at " << b.center.x << "," << b.center.z;
  }
}

// Far off, a building keeps its walls and roof and drops only its clutter; close by it has it all.
TEST(City, DistantBuildingsDropClutterButNeverTheirMasses) {
  Screen::Set(1280, 720, 96.0f);
  Engine engine;
  CityLayout city = BuildCity(engine);
  GameObject& camGo = engine.CreateObject("Cam");
  auto& cam = camGo.AddComponent<Camera>();
  cam.fieldOfView = 60.0f;
  cam.farClipPlane = 3000.0f;
  auto drawnParts = [&](const GameObject& building) {
    std::vector<std::string> names;
    for (MeshRenderer* r : engine.System<RenderWorld>().VisibleRenderers(cam))
      if (r->transform().IsChildOf(building.transform())) names.push_back(r->name());
    return names;
  };
  auto has = [](const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // From high above the whole city is in view, and far enough for the clutter to go.
  camGo.transform().SetPosition(Vec3(0, 900, 0));
  camGo.transform().LookAt(Vec3(0, 0, 0.01f));
  for (const CityBuilding& b : city.buildings) {
    std::vector<std::string> names = drawnParts(*b.object);
    EXPECT_TRUE(has(names, "Walls") && has(names, "Roof")) << b.object->name();
    EXPECT_FALSE(has(names, "Parapet") || has(names, "Cornice")) << b.object->name();
  }
  // Up close, beside its roof.
  const CityBuilding& b = city.buildings.front();
  camGo.transform().SetPosition(b.center + Vec3(0, b.roofHeight + 10.0f, -b.size.z * 0.5f - 15.0f));
  camGo.transform().LookAt(b.center + Vec3(0, b.roofHeight, 0));
  std::vector<std::string> names = drawnParts(*b.object);
  EXPECT_TRUE(has(names, "Walls") && has(names, "Roof") && has(names, "Parapet")) << b.object->name();
}

// The paint on the asphalt as the world draws it: the world-space triangles of every renderer
// under the streets' "StreetPaint", white or yellow by the colour each is drawn in (the material's
// times the vertices').
struct StreetPaint {
  using Triangle = std::array<Vec3, 3>;
  std::vector<Triangle> white, yellow;
  std::vector<MeshRenderer*> pieces;
};

StreetPaint PaintOf(Engine& engine) {
  StreetPaint paint;
  for (MeshRenderer* r : engine.System<RenderWorld>().renderers()) {
    bool painted = false;
    for (const Transform* t = &r->transform(); t && !painted; t = t->parent()) painted = t->name() == "StreetPaint";
    if (!painted || !r->mesh) continue;
    paint.pieces.push_back(r);
    const Mat4 m = r->transform().localToWorldMatrix();
    const Mesh& mesh = *r->mesh;
    const Vec4 tint = r->MaterialFor(0)->color;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      StreetPaint::Triangle tri;
      for (size_t k = 0; k < 3; k++) tri[k] = Vec3(m * Vec4(mesh.positions[mesh.indices[i + k]], 1.0f));
      const Vec4 drawn = tint * (mesh.colors.empty() ? Vec4(1.0f) : mesh.colors[mesh.indices[i]]);
      (drawn.b < 0.5f * drawn.r ? paint.yellow : paint.white).push_back(tri);
    }
  }
  return paint;
}

bool Covers(const std::vector<StreetPaint::Triangle>& tris, float x, float z) {
  auto side = [](const Vec3& a, const Vec3& b, float px, float pz) {
    return (b.x - a.x) * (pz - a.z) - (b.z - a.z) * (px - a.x);
  };
  for (const StreetPaint::Triangle& t : tris) {
    float d0 = side(t[0], t[1], x, z), d1 = side(t[1], t[2], x, z), d2 = side(t[2], t[0], x, z);
    if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return true;
  }
  return false;
}

float Area(const std::vector<StreetPaint::Triangle>& tris) {
  float area = 0.0f;
  for (const StreetPaint::Triangle& t : tris) area += 0.5f * glm::length(glm::cross(t[1] - t[0], t[2] - t[0]));
  return area;
}

// Each stretch of street between two crossings has a dashed yellow centre line, white edge lines
// and a zebra crossing at each end; sampled on both axes of the grid and across several streets,
// and the whole paint adds up to those stretches, nothing doubled or missing.
TEST(City, StreetPaintLiesOnEveryStretchAndInsideItsPiecesBounds) {
  Engine engine;
  BuildCity(engine);
  StreetPaint paint = PaintOf(engine);
  ASSERT_FALSE(paint.pieces.empty());
  enum Paint { None, White, Yellow };
  struct Sample {
    float across, along;  // from the street's centre line; along from the crossing the stretch starts at
    Paint expected;
    const char* what;
  };
  const Sample samples[] = {
      {0.0f, 12.0f, Yellow, "first dash"},
      {0.0f, 15.0f, None, "gap after it"},
      {0.0f, 49.0f, Yellow, "last dash"},
      {0.0f, 5.0f, None, "inside the crossing"},
      {5.5f, 30.0f, White, "right edge line"},
      {-5.5f, 30.0f, White, "left edge line"},
      {4.0f, 30.0f, None, "the lane"},
      {-4.7f, 8.0f, White, "first zebra stripe"},
      {-4.1f, 8.0f, None, "between stripes"},
      {5.3f, 8.0f, White, "last zebra stripe"},
      {-5.3f, 8.0f, None, "before the stripes"},
      {5.3f, 52.0f, White, "far zebra, last stripe"},
      {-5.3f, 52.0f, None, "far zebra, before the stripes"},
  };
  for (int street : {0, 3, 5})
    for (int stretch : {0, 2, 4})
      for (int axis = 0; axis < 2; axis++)
        for (const Sample& s : samples) {
          const float c = city::StreetCenter(street), along = city::StreetCenter(stretch) + s.along;
          const float x = axis == 0 ? c + s.across : along, z = axis == 0 ? along : c + s.across;
          const Paint found = Covers(paint.yellow, x, z) ? Yellow : Covers(paint.white, x, z) ? White : None;
          EXPECT_EQ(found, s.expected) << s.what << " on street " << street << " stretch " << stretch << " axis "
                                       << axis << " at " << x << ", " << z;
        }
  // 6 streets x 5 stretches x 2 axes; a stretch has 7 dashes of 0.24 x 3, two edge lines of
  // 0.2 x 40 and two zebras of 9 stripes 0.6 x 2.8.
  const float stretches = 60.0f;
  EXPECT_NEAR(Area(paint.yellow), stretches * 7 * 0.24f * 3.0f, 0.5f);
  EXPECT_NEAR(Area(paint.white), stretches * (2 * 0.2f * 40.0f + 2 * 9 * 0.6f * 2.8f), 1.0f);
  // Every piece's kept world box holds its triangles, so culling it never loses paint in view.
  for (MeshRenderer* r : paint.pieces) {
    const Bounds& box = r->worldBounds();
    const Mat4 m = r->transform().localToWorldMatrix();
    for (const Vec3& p : r->mesh->positions) {
      const Vec3 w = Vec3(m * Vec4(p, 1.0f));
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(w, box.min() - Vec3(1e-3f))) &&
                  glm::all(glm::lessThanEqual(w, box.max() + Vec3(1e-3f))))
          << r->name() << " at " << w.x << ", " << w.z;
    }
  }
}

// A camera on a crossing, looking along one street, draws the paint of the stretch ahead and not
// that of the stretch behind it or of streets out of its view.
TEST(City, StreetPaintOutOfViewIsNotDrawn) {
  Screen::Set(1280, 720, 96.0f);
  Engine engine;
  BuildCity(engine);
  GameObject& camGo = engine.CreateObject("Cam");
  auto& cam = camGo.AddComponent<Camera>();
  cam.farClipPlane = 400.0f;
  const float s = city::StreetCenter(2);
  camGo.transform().SetPosition(Vec3(s, 1.7f, city::StreetCenter(2)));
  camGo.transform().LookAt(Vec3(s, 1.0f, city::StreetCenter(2) + 30.0f));
  StreetPaint paint = PaintOf(engine);
  const std::vector<MeshRenderer*> visible = engine.System<RenderWorld>().VisibleRenderers(cam);
  auto drawnAt = [&](float x, float z) {
    for (MeshRenderer* r : paint.pieces) {
      const Bounds& b = r->worldBounds();
      if (x < b.min().x || x > b.max().x || z < b.min().z || z > b.max().z) continue;
      if (std::find(visible.begin(), visible.end(), r) != visible.end()) return true;
    }
    return false;
  };
  struct Case {
    float x, z;
    bool drawn;
    const char* what;
  };
  const Case cases[] = {
      {s, city::StreetCenter(2) + 30.0f, true, "the stretch ahead"},
      {s, city::StreetCenter(1) + 30.0f, false, "the stretch behind"},
      {city::StreetCenter(5), city::StreetCenter(0) + 30.0f, false, "a street far behind, across the city"},
  };
  for (const Case& c : cases) EXPECT_EQ(drawnAt(c.x, c.z), c.drawn) << c.what;
  std::vector<MeshRenderer*> drawnPieces;
  for (MeshRenderer* r : paint.pieces)
    if (std::find(visible.begin(), visible.end(), r) != visible.end()) drawnPieces.push_back(r);
  EXPECT_LT(drawnPieces.size() * 2, paint.pieces.size()) << "most of the city's paint is out of this view";
}

}  // namespace
}  // namespace mech::content
