/*
 * Turns a planned prop into a game object. BuildProp makes the root, places and turns it, then
 * hands it to the function for its kind, which works in the prop's own space with the ground at y
 * = 0 and adds the visible parts, colliders and obstacles. Coarse parts named Far... are built
 * beside the fine ones under the same root. Shadows and detail levels are settled last, once the
 * parts exist. StreetLampLight needs no object: it shares the bulb offset and range with Lamp, so
 * the planned light and the built one agree.
 */
#include "content/city/city_props.h"

#include <cmath>

#include "content/art/assembly.h"
#include "content/art/primitives.h"
#include "content/city/city_detail.h"
#include "content/city/city_materials.h"
#include "content/layers.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/cameras/camera_obstacle.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace mech::content::city {
namespace {
using namespace art;
using namespace art::shapes;

// A street lamp's bulb, where its light hangs, in the lamp's own space, and the light's reach.
const Vec3 kLampBulb(0.0f, 5.0f, 1.2f);
constexpr float kLampRange = 10.0f;

// Built on the first call and shared by every prop after that. It is one unit across, so the scale
// handed to Part is the part's real size: a scale of 0.55 h gives a crown 0.55 h wide.
const MeshPtr& Crown() {
  static MeshPtr m = MakeSphere(0.5f, 9, 6, Shading::Flat);
  return m;
}
// Thin round things (poles, trunks) read as round with eight sides.
const MeshPtr& ThinCylinder() {
  static MeshPtr m = MakeCylinder(0.5f, 1.0f, 8);
  return m;
}
// The far stand-ins: the same shapes in a few triangles.
const MeshPtr& FarCrown() {
  static MeshPtr m = MakeSphere(0.5f, 6, 3, Shading::Flat);
  return m;
}
const MeshPtr& FarCone() {
  static MeshPtr m = MakeCone(0.5f, 1.0f, 6);
  return m;
}

// Gives the prop the same box twice, for physics and for navigation. BoxCollider takes the size
// first and SetBox the centre first; both are Vec3, so a swap would still compile.
void Solid(GameObject& go, const Vec3& size, const Vec3& center) {
  go.AddComponent<BoxCollider>(size, center);
  auto& nav = go.AddComponent<NavMeshSource>();
  nav.area = NavSourceArea::Obstacle;
  nav.SetBox(center, size);
}

void Lamp(GameObject& go) {
  const CityMaterials& m = Materials();
  Part(go, "Base", ThinCylinder(), m.lampPole, Vec3(0, 0.25f, 0), Vec3(0), Vec3(0.36f, 0.5f, 0.36f));
  Part(go, "Pole", ThinCylinder(), m.lampPole, Vec3(0, 2.6f, 0), Vec3(0), Vec3(0.16f, 5.2f, 0.16f));
  Part(go, "FarPole", Box(), m.lampPole, Vec3(0, 2.6f, 0), Vec3(0), Vec3(0.2f, 5.2f, 0.2f));
  // One box for both arm and head: it spans z from -0.05 to 1.55, from the arm's back end to the
  // head's front.
  Part(go, "FarHead", Box(), m.lampPole, Vec3(0, 5.12f, 0.75f), Vec3(0), Vec3(0.36f, 0.16f, 1.6f));
  Part(go, "Arm", Box(), m.lampPole, Vec3(0, 5.15f, 0.6f), Vec3(0), Vec3(0.12f, 0.12f, 1.3f));
  Part(go, "Head", Box(), m.lampPole, Vec3(0, 5.1f, 1.2f), Vec3(0), Vec3(0.5f, 0.16f, 0.7f));
  // The light sits on the bulb's object, so kLampBulb places both. The bulb's underside, at 4.97,
  // shows 0.05 below the head's.
  GameObject& bulb = Part(go, "Bulb", Box(), m.lampGlow, kLampBulb, Vec3(0), Vec3(0.4f, 0.06f, 0.56f));
  bulb.GetComponent<MeshRenderer>()->castShadows = false;
  auto& light = bulb.AddComponent<Light>(LightType::Point);
  light.color = Vec3(1.0f, 0.88f, 0.66f);
  // Daylight does most of the work; the lamps only warm the pavement under them.
  light.intensity = 0.5f;
  light.range = kLampRange;
  Solid(go, Vec3(0.4f, 5.4f, 0.4f), Vec3(0, 2.7f, 0));
  // These boxes repeat the centre and size of the Arm and Head parts, so change them together.
  go.AddComponent<CameraObstacle>()
      .AddBox(Vec3(0, 5.15f, 0.6f), Vec3(0.12f, 0.12f, 1.3f))
      .AddBox(Vec3(0, 5.1f, 1.2f), Vec3(0.5f, 0.16f, 0.7f));
}

void Tree(GameObject& go, float scale, int variant) {
  const CityMaterials& m = Materials();
  // The tree's heights follow h, but the trunk's thickness does not. At scale 1, h is 5 and the
  // trunk is 3 tall, ending inside the crown.
  float h = 5.0f * scale;
  Part(go, "Trunk", ThinCylinder(), m.trunk, Vec3(0, h * 0.3f, 0), Vec3(0), Vec3(0.36f, h * 0.6f, 0.36f));
  Part(go, "FarTrunk", Box(), m.trunk, Vec3(0, h * 0.3f, 0), Vec3(0), Vec3(0.32f, h * 0.6f, 0.32f));
  // The modulo keeps the index in the list, which must not be empty. The conifer test below uses
  // the raw variant, so one that wraps round to entry 2 still gets the round crown.
  const MaterialPtr& leaves = m.leaves[static_cast<size_t>(variant) % m.leaves.size()];
  // Only the trunk is solid: the leaves are shapes for the cameras alone, which a soldier, a shell
  // or the jet passes through.
  auto& leafShapes = go.AddComponent<CameraObstacle>();
  if (variant == 2) {  // a conifer
    Part(go, "Crown", Cone(), leaves, Vec3(0, h * 0.66f, 0), Vec3(0), Vec3(h * 0.5f, h * 0.75f, h * 0.5f));
    Part(go, "FarCrown", FarCone(), leaves, Vec3(0, h * 0.66f, 0), Vec3(0), Vec3(h * 0.5f, h * 0.75f, h * 0.5f));
    // The cone (from 0.285 h, 0.25 h wide, to its tip at 1.035 h) as three spheres up its axis.
    leafShapes.AddSphere(Vec3(0, h * 0.36f, 0), h * 0.24f)
        .AddSphere(Vec3(0, h * 0.66f, 0), h * 0.14f)
        .AddSphere(Vec3(0, h * 0.86f, 0), h * 0.08f);
  } else {
    Part(go, "Crown", Crown(), leaves, Vec3(0, h * 0.7f, 0), Vec3(0), Vec3(h * 0.55f, h * 0.5f, h * 0.55f));
    Part(go, "CrownTop", Crown(), leaves, Vec3(h * 0.08f, h * 0.9f, -h * 0.05f), Vec3(0, 30, 0), Vec3(h * 0.36f));
    Part(go, "FarCrown", FarCrown(), leaves, Vec3(0, h * 0.7f, 0), Vec3(0), Vec3(h * 0.55f, h * 0.5f, h * 0.55f));
    Part(go, "FarCrownTop", FarCrown(), leaves, Vec3(h * 0.08f, h * 0.9f, -h * 0.05f), Vec3(0, 30, 0), Vec3(h * 0.36f));
    // Each radius is half the width of its crown part: for h = 5, 1.375 and 0.9.
    leafShapes.AddSphere(Vec3(0, h * 0.7f, 0), h * 0.275f).AddSphere(Vec3(h * 0.08f, h * 0.9f, -h * 0.05f), h * 0.18f);
  }
  Solid(go, Vec3(0.5f, h * 0.6f, 0.5f), Vec3(0, h * 0.3f, 0));
}

void Bench(GameObject& go) {
  const CityMaterials& m = Materials();
  Part(go, "Seat", Box(), m.bench, Vec3(0, 0.45f, 0), Vec3(0), Vec3(1.8f, 0.08f, 0.5f));
  // The back is on the -Z side, so the seat faces +Z as the plan's yaw expects.
  Part(go, "Back", Box(), m.bench, Vec3(0, 0.8f, -0.22f), Vec3(-12, 0, 0), Vec3(1.8f, 0.36f, 0.06f));
  for (float x : {-0.75f, 0.75f})
    Part(go, "Leg", Box(), m.benchMetal, Vec3(x, 0.22f, 0), Vec3(0), Vec3(0.08f, 0.44f, 0.46f));
  Solid(go, Vec3(1.9f, 1.0f, 0.6f), Vec3(0, 0.5f, 0));
}

void Barrier(GameObject& go) {
  const CityMaterials& m = Materials();
  Part(go, "Block", Box(), m.barrier, Vec3(0, 0.5f, 0), Vec3(0), Vec3(2.2f, 0.7f, 0.45f));
  Part(go, "Foot", Box(), m.stone, Vec3(0, 0.08f, 0), Vec3(0), Vec3(2.2f, 0.16f, 0.7f));
  // As deep as the foot, the wider of the two parts, and a little taller than the block, which
  // ends at 0.85.
  Solid(go, Vec3(2.2f, 0.9f, 0.7f), Vec3(0, 0.45f, 0));
}

void Hydrant(GameObject& go) {
  const CityMaterials& m = Materials();
  Part(go, "Body", Cylinder(), m.hydrant, Vec3(0, 0.35f, 0), Vec3(0), Vec3(0.3f, 0.7f, 0.3f));
  Part(go, "Cap", Sphere(), m.hydrant, Vec3(0, 0.72f, 0), Vec3(0), Vec3(0.3f, 0.2f, 0.3f));
  Part(go, "Nozzle", CylinderX(), m.hydrant, Vec3(0, 0.45f, 0), Vec3(0), Vec3(0.44f, 0.12f, 0.12f));
  // Stands in for body, cap and nozzle together.
  Part(go, "FarBody", Box(), m.hydrant, Vec3(0, 0.4f, 0), Vec3(0), Vec3(0.28f, 0.8f, 0.28f));
  Solid(go, Vec3(0.4f, 0.8f, 0.4f), Vec3(0, 0.4f, 0));
}

void Planter(GameObject& go, float size, int variant) {
  const CityMaterials& m = Materials();
  Part(go, "Box", Box(), m.planter, Vec3(0, 0.3f, 0), Vec3(0), Vec3(size * 2.0f, 0.6f, size * 2.0f));
  Part(go, "Soil", Box(), m.trunk, Vec3(0, 0.61f, 0), Vec3(0), Vec3(size * 1.8f, 0.04f, size * 1.8f));
  for (int i = 0; i < 9; i++) {
    // A three by three grid centred on the box, where i % 3 picks the column and i / 3 the row.
    // With size 1, i = 5 lands at (0.55, 0) and i = 4 in the middle, which is why the far bed
    // takes its colour from variant + 4.
    float x = (i % 3 - 1) * size * 0.55f, z = (i / 3 - 1) * size * 0.55f;
    const MaterialPtr& f = m.flowers[static_cast<size_t>(variant + i) % m.flowers.size()];
    Part(go, "Bloom", Crown(), f, Vec3(x, 0.8f, z), Vec3(0, i * 40.0f, 0), Vec3(size * 0.5f, 0.4f, size * 0.5f));
  }
  // Far off the blooms are one bed of the middle one's colour over the box.
  Part(go, "FarBlooms", Box(), m.flowers[static_cast<size_t>(variant + 4) % m.flowers.size()], Vec3(0, 0.78f, 0),
       Vec3(0), Vec3(size * 1.7f, 0.3f, size * 1.7f));
  Solid(go, Vec3(size * 2.0f, 0.8f, size * 2.0f), Vec3(0, 0.4f, 0));
}

void Fountain(GameObject& go) {
  const CityMaterials& m = Materials();
  static MeshPtr basin = MakeCylinder(0.5f, 1.0f, 28);
  Part(go, "Basin", basin, m.stone, Vec3(0, 0.4f, 0), Vec3(0), Vec3(9.0f, 0.8f, 9.0f));
  GameObject& water = Part(go, "Water", basin, m.water, Vec3(0, 0.72f, 0), Vec3(0), Vec3(8.2f, 0.1f, 8.2f));
  water.GetComponent<MeshRenderer>()->castShadows = false;
  Part(go, "Column", Cylinder(), m.stone, Vec3(0, 1.6f, 0), Vec3(0), Vec3(0.8f, 2.4f, 0.8f));
  Part(go, "Bowl", basin, m.stone, Vec3(0, 2.9f, 0), Vec3(0), Vec3(3.0f, 0.3f, 3.0f));
  Part(go, "BowlWater", basin, m.water, Vec3(0, 3.06f, 0), Vec3(0), Vec3(2.6f, 0.04f, 2.6f));
  Part(go, "Spout", Sphere(), m.water, Vec3(0, 3.5f, 0), Vec3(0), Vec3(0.7f, 1.0f, 0.7f));
  // A square for a round basin of radius 4.5: its faces lie 0.7 inside the rim and its corners
  // about 0.87 outside. The navigation box below takes the full 9 units, keeping paths off the
  // whole basin.
  go.AddComponent<BoxCollider>(Vec3(7.6f, 0.8f, 7.6f), Vec3(0, 0.4f, 0));
  auto& nav = go.AddComponent<NavMeshSource>();
  nav.area = NavSourceArea::Obstacle;
  nav.SetBox(Vec3(0, 0.5f, 0), Vec3(9.0f, 1.0f, 9.0f));
  // The basin's box is only 0.8 high, so the column needs a taller one of its own, held by a child
  // object.
  GameObject& column = go.engine().CreateObject("ColumnCollider", &go.transform());
  column.SetLayer(go.layer());
  column.AddComponent<BoxCollider>(Vec3(0.9f, 3.2f, 0.9f), Vec3(0, 1.6f, 0));
  go.AddComponent<CameraObstacle>().AddBox(Vec3(0, 2.9f, 0), Vec3(3.0f, 0.3f, 3.0f)).AddSphere(Vec3(0, 3.5f, 0), 0.5f);
}

// Looks only: no collider, navigation source or camera obstacle is added here.
void Pond(GameObject& go, float radius) {
  const CityMaterials& m = Materials();
  static MeshPtr disc = MakeCylinder(0.5f, 1.0f, 24);
  Part(go, "Rim", disc, m.stone, Vec3(0, 0.1f, 0), Vec3(0), Vec3(radius * 2.0f + 0.6f, 0.2f, radius * 2.0f + 0.6f))
      .GetComponent<MeshRenderer>()
      ->castShadows = false;
  // The water's top is at 0.21 against the rim's 0.2, so it shows above the stone, which is left
  // as a ring 0.3 wide.
  Part(go, "Water", disc, m.water, Vec3(0, 0.16f, 0), Vec3(0), Vec3(radius * 2.0f, 0.1f, radius * 2.0f))
      .GetComponent<MeshRenderer>()
      ->castShadows = false;
}
}  // namespace

LampLight StreetLampLight(const PlannedProp& lamp) {
  // Turns the bulb's offset as the lamp's yaw turns the object: at 90 degrees (0, 5, 1.2) becomes
  // (1.2, 5, 0). BuildProp sets local transforms, so the two match in world space only under a
  // parent at the origin, unturned and unscaled.
  return {lamp.position + FromEuler(Vec3(0.0f, lamp.yaw, 0.0f)) * kLampBulb, kLampRange};
}

std::vector<LampLight> StreetLampLights(const CityPlan& plan) {
  std::vector<LampLight> out;
  for (const PlannedProp& p : plan.props)
    if (p.kind == PropKind::Lamp) out.push_back(StreetLampLight(p));
  return out;
}

GameObject& BuildProp(GameObject& parent, const PlannedProp& p) {
  // Indexed by PropKind, so the names must keep the enum's order and a new kind needs its entry
  // here.
  static const char* kNames[] = {"StreetLamp", "Tree", "Bench", "Barrier", "Hydrant", "Planter", "Fountain", "Pond"};
  GameObject& go = parent.engine().CreateObject(kNames[static_cast<int>(p.kind)], &parent.transform());
  // Set before the switch, because Fountain copies this layer to its column collider.
  go.SetLayer(layers::kBuildings);
  go.transform().SetLocalPosition(p.position);
  go.transform().SetLocalEulerAngles(Vec3(0, p.yaw, 0));
  // The largest side of each kind, for its level of detail; the fountain and ponds are big
  // and flat enough to stay.
  float size = 0.0f;
  switch (p.kind) {
    case PropKind::Lamp:
      Lamp(go);
      size = 5.4f;
      break;
    case PropKind::Tree:
      Tree(go, p.size, p.variant);
      size = 5.0f * p.size;
      break;
    case PropKind::Bench:
      Bench(go);
      size = 1.9f;
      break;
    case PropKind::Barrier:
      Barrier(go);
      size = 2.2f;
      break;
    case PropKind::Hydrant:
      Hydrant(go);
      size = 0.8f;
      break;
    case PropKind::Planter:
      Planter(go, p.size, p.variant);
      size = 2.0f * p.size;
      break;
    case PropKind::Fountain:
      Fountain(go);
      break;
    case PropKind::Pond:
      Pond(go, p.size);
      break;
  }
  // Street furniture stands still on the pavement: a blob under each piece would cost a ground ray
  // a frame apiece (about 2 ms of the main thread in the frame benchmark) for a faint smudge.
  for (MeshRenderer* r : go.GetComponentsInChildren<MeshRenderer>(true)) r->castShadows = false;
  // Zero, left by the fountain and ponds, means no detail levels. A tree of size 1.2 passes 6.
  if (size > 0.0f) AddPropDetailLevels(go, size);
  return go;
}

}  // namespace mech::content::city
