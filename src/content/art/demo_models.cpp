/*
 * Describes five models as prefabs: a name and a function that hangs parts and pivots under the
 * root object it is given. Scales act as full sizes, since the shapes are one unit across and
 * centred: a box scaled to 0.4 high reaches 0.2 above and below its centre. Robot and car put a
 * skin on the root and have parts that read it by slot; the other three use fixed or passed
 * materials.
 */
#include "content/art/demo_models.h"

#include "content/art/assembly.h"
#include "content/art/palette.h"
#include "content/art/primitives.h"
#include "platform/core/game_object.h"
#include "platform/render/light.h"

namespace mech::content::art {
namespace {
using namespace shapes;

// side is -1 for the left arm and 1 for the right, and only mirrors x. The elbow is a child of the
// shoulder, so turning the shoulder carries the forearm and hand along.
void BuildArm(GameObject& spine, float side, const char* upper, const char* lower) {
  GameObject& shoulder = Pivot(spine, upper, Vec3(0.47f * side, 0.56f, 0.0f));
  SkinPart(shoulder, "Shoulder", Sphere(), 2, Vec3(0.0f), Vec3(0.0f), Vec3(0.3f));
  // Centred at -0.22 and 0.4 high, the plate ends at -0.42, just where the elbow pivot sits.
  // Change the two together or the joint opens.
  SkinPart(shoulder, "UpperArmPlate", Box(), 0, Vec3(0.0f, -0.22f, 0.0f), Vec3(0.0f), Vec3(0.2f, 0.4f, 0.2f));
  GameObject& elbow = Pivot(shoulder, lower, Vec3(0.0f, -0.42f, 0.0f));
  SkinPart(elbow, "Forearm", Box(), 1, Vec3(0.0f, -0.19f, 0.02f), Vec3(0.0f), Vec3(0.18f, 0.38f, 0.2f));
  Part(elbow, "Hand", Box(), palette::DarkMetal(), Vec3(0.0f, -0.44f, 0.02f), Vec3(0.0f), Vec3(0.17f, 0.14f, 0.2f));
}

// The heights add up to a robot standing on the ground: hips 1.04, hip pivot 0.96, knee 0.50, foot
// centre 0.06, and half the foot's 0.1 leaves the sole at 0.01.
void BuildLeg(GameObject& hips, float side, const char* upper, const char* lower) {
  GameObject& hip = Pivot(hips, upper, Vec3(0.17f * side, -0.08f, 0.0f));
  SkinPart(hip, "Thigh", Box(), 0, Vec3(0.0f, -0.22f, 0.0f), Vec3(0.0f), Vec3(0.22f, 0.46f, 0.24f));
  GameObject& knee = Pivot(hip, lower, Vec3(0.0f, -0.46f, 0.0f));
  SkinPart(knee, "Knee", Box(), 2, Vec3(0.0f, 0.0f, 0.1f), Vec3(0.0f), Vec3(0.16f, 0.12f, 0.08f));
  SkinPart(knee, "Shin", Box(), 1, Vec3(0.0f, -0.21f, 0.0f), Vec3(0.0f), Vec3(0.2f, 0.42f, 0.24f));
  Part(knee, "Foot", Box(), palette::DarkMetal(), Vec3(0.0f, -0.44f, 0.07f), Vec3(0.0f), Vec3(0.24f, 0.1f, 0.38f));
}

// The hub sits on the axle, so turning it about X rolls the tyre and rim together. The cylinder
// lies along X, which makes the x scale the wheel's width.
void Wheel(GameObject& car, const char* name, const Vec3& at) {
  GameObject& hub = Pivot(car, name, at);
  Part(hub, "Tyre", CylinderX(), palette::Tyre(), Vec3(0.0f), Vec3(0.0f), Vec3(0.28f, 0.72f, 0.72f));
  // The sign of x picks the outer side. The rim then reaches 0.03 + 0.13 = 0.16 from the hub
  // against the tyre's 0.14; unshifted it would be hidden inside.
  Part(hub, "Rim", CylinderX(), palette::Steel(), Vec3(at.x > 0 ? 0.03f : -0.03f, 0.0f, 0.0f), Vec3(0.0f),
       Vec3(0.26f, 0.4f, 0.4f));
}
}  // namespace

Prefab RobotPrefab(std::vector<MaterialPtr> skin) {
  // The parts below read slots 0, 1 and 2, so a list passed in needs three entries; only an empty
  // one is replaced.
  if (skin.empty()) skin = {palette::RobotRed(), palette::Steel(), palette::RobotYellow()};
  return Prefab{
      "Robot", [skin](GameObject& root) {
        // The function keeps its own copy of the list and hands SetSkin another, so one prefab can
        // build several robots.
        SetSkin(root, skin);
        // DemoWalker sets this position anew from the same 1.04, so change both together.
        GameObject& hips = Pivot(root, "Hips", Vec3(0.0f, 1.04f, 0.0f));
        SkinPart(hips, "Pelvis", Box(), 1, Vec3(0.0f), Vec3(0.0f), Vec3(0.52f, 0.2f, 0.3f));
        GameObject& spine = Pivot(hips, "Spine", Vec3(0.0f, 0.1f, 0.0f));
        SkinPart(spine, "Waist", Cylinder(), 1, Vec3(0.0f, 0.08f, 0.0f), Vec3(0.0f), Vec3(0.34f, 0.16f, 0.26f));
        SkinPart(spine, "Torso", Box(), 0, Vec3(0.0f, 0.38f, 0.0f), Vec3(0.0f), Vec3(0.74f, 0.5f, 0.42f));
        SkinPart(spine, "ChestPlate", Wedge(), 2, Vec3(0.0f, 0.42f, 0.26f), Vec3(-90.0f, 0.0f, 0.0f),
                 Vec3(0.5f, 0.1f, 0.3f));
        // Core, visor, antenna, hands and feet have their own materials, so a new skin leaves them
        // as they are.
        Part(spine, "Core", Sphere(), palette::Glow(), Vec3(0.0f, 0.34f, 0.22f), Vec3(0.0f), Vec3(0.14f));
        SkinPart(spine, "BackPack", Box(), 1, Vec3(0.0f, 0.42f, -0.28f), Vec3(0.0f), Vec3(0.5f, 0.4f, 0.16f));
        GameObject& neck = Pivot(spine, "Neck", Vec3(0.0f, 0.66f, 0.0f));
        GameObject& head = Pivot(neck, "Head", Vec3(0.0f, 0.04f, 0.0f));
        SkinPart(head, "Helmet", Box(), 0, Vec3(0.0f, 0.16f, 0.0f), Vec3(0.0f), Vec3(0.34f, 0.3f, 0.34f));
        Part(head, "Visor", Box(), palette::Glow(), Vec3(0.0f, 0.18f, 0.17f), Vec3(0.0f), Vec3(0.28f, 0.08f, 0.03f));
        SkinPart(head, "Crest", Wedge(), 2, Vec3(0.0f, 0.34f, -0.02f), Vec3(0.0f), Vec3(0.06f, 0.1f, 0.3f));
        Part(head, "Antenna", Cylinder(), palette::DarkMetal(), Vec3(0.13f, 0.42f, -0.08f), Vec3(0.0f),
             Vec3(0.03f, 0.22f, 0.03f));
        // These names must stay equal to kRobotJoints and to the strings DemoWalker looks up.
        BuildArm(spine, -1.0f, "LeftUpperArm", "LeftLowerArm");
        BuildArm(spine, 1.0f, "RightUpperArm", "RightLowerArm");
        BuildLeg(hips, -1.0f, "LeftUpperLeg", "LeftLowerLeg");
        BuildLeg(hips, 1.0f, "RightUpperLeg", "RightLowerLeg");
      }};
}

// The single paint in slot 0 covers body, hood and roof; glass, bumpers, lamps and wheels keep
// fixed materials. A null paint means the default one.
Prefab CarPrefab(MaterialPtr paint) {
  if (!paint) paint = palette::CarPaint();
  return Prefab{"Car", [paint](GameObject& root) {
                  SetSkin(root, {paint});
                  SkinPart(root, "Body", Box(), 0, Vec3(0.0f, 0.62f, 0.0f), Vec3(0.0f), Vec3(1.8f, 0.5f, 4.0f));
                  SkinPart(root, "Hood", Wedge(), 0, Vec3(0.0f, 0.94f, 1.25f), Vec3(0.0f), Vec3(1.7f, 0.14f, 1.4f));
                  Part(root, "Cabin", Box(), palette::Glass(), Vec3(0.0f, 1.12f, -0.35f), Vec3(0.0f),
                       Vec3(1.56f, 0.5f, 1.9f));
                  SkinPart(root, "Roof", Box(), 0, Vec3(0.0f, 1.4f, -0.4f), Vec3(0.0f), Vec3(1.62f, 0.08f, 1.7f));
                  Part(root, "BumperFront", Box(), palette::DarkMetal(), Vec3(0.0f, 0.42f, 2.02f), Vec3(0.0f),
                       Vec3(1.84f, 0.18f, 0.14f));
                  Part(root, "BumperRear", Box(), palette::DarkMetal(), Vec3(0.0f, 0.42f, -2.02f), Vec3(0.0f),
                       Vec3(1.84f, 0.18f, 0.14f));
                  // The car faces +Z. Its body ends at z = 2 and -2, so lamps centred there and
                  // 0.04 thick stand out by 0.02.
                  for (float side : {-1.0f, 1.0f}) {
                    Part(root, side < 0 ? "HeadlightLeft" : "HeadlightRight", Box(), palette::Headlight(),
                         Vec3(0.62f * side, 0.7f, 2.0f), Vec3(0.0f), Vec3(0.32f, 0.12f, 0.04f));
                    Part(root, side < 0 ? "TaillightLeft" : "TaillightRight", Box(), palette::Taillight(),
                         Vec3(0.66f * side, 0.72f, -2.0f), Vec3(0.0f), Vec3(0.3f, 0.1f, 0.04f));
                  }
                  // The height 0.36 is half the tyre's 0.72, which puts the wheels on the ground.
                  // DemoDriver finds the hubs by these names.
                  Wheel(root, "WheelFrontLeft", Vec3(-0.86f, 0.36f, 1.3f));
                  Wheel(root, "WheelFrontRight", Vec3(0.86f, 0.36f, 1.3f));
                  Wheel(root, "WheelRearLeft", Vec3(-0.86f, 0.36f, -1.3f));
                  Wheel(root, "WheelRearRight", Vec3(0.86f, 0.36f, -1.3f));
                }};
}

Prefab BuildingPrefab(const Vec3& size, MaterialPtr facade) {
  if (!facade) facade = palette::BrickBuilding();
  return Prefab{"Building", [size, facade](GameObject& root) {
                  Part(root, "Block", Box(), facade, Vec3(0.0f, size.y * 0.5f, 0.0f), Vec3(0.0f), size);
                  Part(root, "RoofSlab", Box(), palette::Roof(), Vec3(0.0f, size.y + 0.15f, 0.0f), Vec3(0.0f),
                       Vec3(size.x + 0.3f, 0.3f, size.z + 0.3f));
                  Part(root, "RoofBox", Box(), palette::Concrete(), Vec3(size.x * 0.2f, size.y + 0.8f, -size.z * 0.15f),
                       Vec3(0.0f), Vec3(size.x * 0.3f, 1.0f, size.z * 0.3f));
                }};
}

// Trunk and crown overlap, so no gap shows. At height 4 the trunk runs from 0 to 2.4 and the crown
// from 1.78 to 3.98.
Prefab TreePrefab(float height) {
  return Prefab{"Tree", [height](GameObject& root) {
                  Part(root, "Trunk", Cylinder(), palette::Wood(), Vec3(0.0f, height * 0.3f, 0.0f), Vec3(0.0f),
                       Vec3(0.3f, height * 0.6f, 0.3f));
                  // Made when the first tree is built and shared by the later ones.
                  static MeshPtr crown = MakeSphere(0.5f, 8, 5, Shading::Flat);
                  Part(root, "Crown", crown, palette::Leaves(), Vec3(0.0f, height * 0.72f, 0.0f), Vec3(0.0f),
                       Vec3(height * 0.5f, height * 0.55f, height * 0.5f));
                }};
}

// The arm and bulb reach out along +Z, so whoever places the lamp turns that axis towards the
// street.
Prefab StreetLampPrefab() {
  return Prefab{"StreetLamp", [](GameObject& root) {
                  Part(root, "Pole", Cylinder(), palette::DarkMetal(), Vec3(0.0f, 2.0f, 0.0f), Vec3(0.0f),
                       Vec3(0.12f, 4.0f, 0.12f));
                  Part(root, "Arm", Box(), palette::DarkMetal(), Vec3(0.0f, 4.0f, 0.4f), Vec3(0.0f),
                       Vec3(0.1f, 0.1f, 0.9f));
                  GameObject& bulb = Part(root, "Bulb", Sphere(), palette::Headlight(), Vec3(0.0f, 3.9f, 0.8f),
                                          Vec3(0.0f), Vec3(0.3f, 0.2f, 0.3f));
                  // The light sits on the bulb's object and so moves and turns with the lamp.
                  auto& light = bulb.AddComponent<Light>(LightType::Point);
                  light.color = Vec3(1.0f, 0.85f, 0.6f);
                  light.intensity = 1.5f;
                  light.range = 9.0f;
                }};
}

}  // namespace mech::content::art
