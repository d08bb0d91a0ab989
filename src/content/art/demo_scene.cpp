/*
 * Builds three scenes from the art kit: a street with walking robots, driving cars, a fire and a
 * HUD; a few standing models beside a scrolling level list; and a grid of a chosen number of
 * meshes as a rendering load. Each one first sets the shared render settings, then adds its own
 * sun, ground and camera to the engine it is given, without clearing what is already there. Two
 * behaviours move the robots and cars; they work out each pose from the clock instead of adding up
 * steps, so the same time gives the same pose.
 */
#include "content/art/demo_scene.h"

#include <cmath>
#include <string>

#include "content/art/assembly.h"
#include "content/art/demo_models.h"
#include "content/art/palette.h"
#include "content/art/primitives.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/ui/ui.h"

namespace mech::content {
namespace {
using namespace art;

// Walks the robot round a circle with a procedural gait, so the screenshot shows it mid-stride.
class DemoWalker final : public Behaviour {
  MECH_COMPONENT(DemoWalker, Behaviour)

 public:
  Vec3 centre{0.0f};
  // Distance from centre, in world units.
  float radius = 3.0f;
  float speed = 0.35f;  // radians per second around the circle
  // Starting angle in radians, which keeps walkers on similar circles apart.
  float phase = 0.6f;

  // Sets the place on the circle, then the heading, then the joints. At time 0 with the default
  // radius 3 and phase 0.6, the robot is (1.69, 0, 2.48) from the centre.
  void Update() override {
    float t = Time::time();
    float a = phase + t * speed;
    Vec3 pos = centre + Vec3(std::sin(a), 0.0f, std::cos(a)) * radius;
    // The tangent of the circle: the derivative of the position by the angle.
    Vec3 ahead = Vec3(std::cos(a), 0.0f, -std::sin(a));
    transform().SetPositionAndRotation(pos, LookRotation(ahead));
    // Swings between -1 and 1, one full cycle in about 1.05 seconds. The rate does not depend on
    // speed or radius.
    float stride = std::sin(t * 6.0f);
    Turn("LeftUpperLeg", stride * 32.0f);
    Turn("RightUpperLeg", -stride * 32.0f);
    // The clamp lets a knee bend one way only, while its own thigh is turned to the negative side.
    // A stride of -0.5 gives the left thigh -16 and the left shin 20 degrees, the right thigh 16
    // and the right shin 0.
    Turn("LeftLowerLeg", std::max(0.0f, -stride) * 40.0f);
    Turn("RightLowerLeg", std::max(0.0f, stride) * 40.0f);
    // Each arm swings against the leg on its own side, as in a human walk.
    Turn("LeftUpperArm", -stride * 28.0f);
    Turn("RightUpperArm", stride * 28.0f);
    // The elbows keep a constant bend.
    Turn("LeftLowerArm", -25.0f);
    Turn("RightLowerArm", -25.0f);
    // The hips are highest, at 1.10, when the legs pass each other, and back at 1.04 at full
    // stride, so they bob twice a cycle. The whole local position is replaced, which is why the
    // prefab's 1.04 is repeated here.
    if (Transform* hips = transform().FindDeep("Hips"))
      hips->SetLocalPosition(Vec3(0.0f, 1.04f + std::abs(std::cos(t * 6.0f)) * 0.06f, 0.0f));
  }

 private:
  // Looks the joint up by name on each call and skips one that is not found. It replaces the
  // joint's whole local rotation, so a turn set elsewhere on these joints is lost at the next
  // update.
  void Turn(const char* joint, float degrees) {
    if (Transform* j = transform().FindDeep(joint)) j->SetLocalEulerAngles(Vec3(degrees, 0.0f, 0.0f));
  }
};

// Drives a car round a loop and spins its wheels to match.
class DemoDriver final : public Behaviour {
  MECH_COMPONENT(DemoDriver, Behaviour)

 public:
  Vec3 centre{0.0f};
  float radius = 14.0f;
  // Radians per second; with the default radius the car covers 0.25 * 14 = 3.5 units a second.
  float speed = 0.25f;
  // Starting angle in radians; 0 puts the car at centre + (radius, 0, 0).
  float phase = 0.0f;

  void Update() override {
    float a = phase + Time::time() * speed;
    // Sine and cosine are swapped against DemoWalker, so a growing angle goes round the other way.
    Vec3 pos = centre + Vec3(std::cos(a), 0.0f, std::sin(a)) * radius;
    Vec3 ahead = Vec3(-std::sin(a), 0.0f, std::cos(a));
    transform().SetPositionAndRotation(pos, LookRotation(ahead));
    // Distance driven over the wheel radius 0.36 gives radians, and 57.2958 makes them degrees.
    // After one second with the defaults that is 3.5 / 0.36 = 9.72 radians, or 557 degrees, which
    // fmod cuts to 197. The 0.36 must follow the tyre size in CarPrefab.
    float spin = Time::time() * speed * radius / 0.36f * 57.2958f;
    for (const char* w : {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"})
      if (Transform* t = transform().Find(w)) t->SetLocalEulerAngles(Vec3(std::fmod(spin, 360.0f), 0.0f, 0.0f));
  }
};

// Overwrites fields of the current render settings, which are shared state and not part of one
// scene's objects.
void SetUpLooks() {
  RenderSettings& s = RenderSettings::Current();
  s.fog = true;
  s.fogMode = FogMode::Linear;
  s.fogStartDistance = 25.0f;
  s.fogEndDistance = 140.0f;
  // The same colour as the horizon below, so what fades out in the distance merges with the sky;
  // change both together.
  s.fogColor = Vec3(0.70f, 0.78f, 0.88f);
  s.skyTopColor = Vec3(0.20f, 0.42f, 0.80f);
  s.skyHorizonColor = Vec3(0.70f, 0.78f, 0.88f);
  s.skyGroundColor = Vec3(0.40f, 0.38f, 0.34f);
  s.ambientLight = Vec3(0.36f, 0.38f, 0.44f);
}

GameObject& MakeCamera(Engine& engine, const Vec3& at, const Vec3& lookAt) {
  GameObject& go = engine.CreateObject("Main Camera");
  go.SetTag("MainCamera");
  auto& cam = go.AddComponent<Camera>();
  cam.fieldOfView = 55.0f;
  // Well past the fog's end at 140, so things have faded before the far plane cuts them off.
  cam.farClipPlane = 400.0f;
  cam.hasAudioListener = true;
  go.transform().SetPosition(at);
  go.transform().LookAt(lookAt);
  return go;
}

void MakeSun(Engine& engine) {
  GameObject& go = engine.CreateObject("Sun");
  auto& sun = go.AddComponent<Light>(LightType::Directional);
  sun.color = Vec3(1.0f, 0.95f, 0.85f);
  sun.intensity = 1.05f;
  // A directional light is aimed by rotation alone, so no position is set.
  go.transform().SetEulerAngles(Vec3(50.0f, 60.0f, 0.0f));
}

// Lays thin boxes over one large plane, each at its own height so that overlapping surfaces do not
// flicker. The tops are at 0 for the grass, 0.04 and 0.045 for the two roads, 0.06 for the lane
// marks and 0.16 for the sidewalks.
void MakeGround(Engine& engine) {
  GameObject& city = engine.CreateObject("City");
  GameObject& ground =
      Part(city, "Ground", shapes::Plane(), palette::Grass(), Vec3(0.0f), Vec3(0.0f), Vec3(400.0f, 1.0f, 400.0f));
  // Nothing lies below the ground to catch its shadow, so casting one would be wasted work.
  ground.GetComponent<MeshRenderer>()->castShadows = false;
  auto flat = [&](const char* name, const MaterialPtr& m, Vec3 pos, Vec3 size) {
    GameObject& g = Part(city, name, shapes::Box(), m, pos, Vec3(0.0f), size);
    g.GetComponent<MeshRenderer>()->castShadows = false;
  };
  flat("RoadNorthSouth", palette::Asphalt(), Vec3(0.0f, 0.02f, 0.0f), Vec3(10.0f, 0.04f, 400.0f));
  // Raised by 0.005 against the other road, which it crosses around z = 22.
  flat("RoadEastWest", palette::Asphalt(), Vec3(0.0f, 0.025f, 22.0f), Vec3(400.0f, 0.04f, 10.0f));
  // Marks 2.5 long every 6 units leave gaps of 3.5; their centres run from z = -118.5 to 115.5.
  // They share one name, so a lookup by name cannot tell them apart.
  for (int i = -20; i < 20; i++) {
    flat("LaneMark", palette::RoadLine(), Vec3(0.0f, 0.05f, i * 6.0f + 1.5f), Vec3(0.25f, 0.02f, 2.5f));
  }
  // The road ends at x = 5 and -5, and a sidewalk 4 wide centred on 7 or -7 starts right there and
  // ends at 9 or -9.
  flat("SidewalkWest", palette::Sidewalk(), Vec3(-7.0f, 0.08f, 0.0f), Vec3(4.0f, 0.16f, 400.0f));
  flat("SidewalkEast", palette::Sidewalk(), Vec3(7.0f, 0.08f, 0.0f), Vec3(4.0f, 0.16f, 400.0f));
}

// Mind the order: the arguments are width, depth, height, while the size vector takes height as
// its y.
void MakeBlock(Engine& engine, float x, float z, float w, float d, float h, const MaterialPtr& facade) {
  engine.Instantiate(BuildingPrefab(Vec3(w, h, d), facade), Vec3(x, 0.0f, z), Identity());
}

// Three particle systems make the fire. Smoke and sparks are children of the flames and share
// their upward turn; the car is placed on its own, so that turn does not tip it over.
void MakeFire(Engine& engine, const Vec3& at) {
  GameObject& fire = engine.CreateObject("Fire");
  fire.transform().SetPosition(at);
  fire.transform().SetEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));  // the cone opens along +Z; point it up
  auto& flames = fire.AddComponent<ParticleSystem>();
  flames.additive = true;
  flames.rateOverTime = 140.0f;
  flames.startLifetime = 1.0f;
  flames.startLifetimeRandom = 0.4f;
  flames.startSpeed = 3.2f;
  flames.startSpeedRandom = 1.2f;
  flames.startSize = 1.5f;
  flames.startColor = Vec4(1.0f, 0.55f, 0.12f, 0.9f);
  // The end alpha is 0, so a flame fades away instead of vanishing at once; smoke and sparks do
  // the same.
  flames.endColor = Vec4(0.9f, 0.15f, 0.02f, 0.0f);
  flames.endSizeScale = 0.3f;
  flames.shapeAngle = 14.0f;
  flames.shapeRadius = 0.8f;
  flames.randomSeed = 7;
  GameObject& smokeGo = engine.CreateObject("Smoke", &fire.transform());
  // The parent's turn makes local +Z point up, so the smoke starts 0.8 above the base of the
  // flames.
  smokeGo.transform().SetLocalPosition(Vec3(0.0f, 0.0f, 0.8f));
  auto& smoke = smokeGo.AddComponent<ParticleSystem>();
  smoke.rateOverTime = 22.0f;
  smoke.startLifetime = 3.5f;
  smoke.startSpeed = 2.0f;
  smoke.startSize = 1.2f;
  smoke.endSizeScale = 3.0f;
  smoke.startColor = Vec4(0.25f, 0.25f, 0.27f, 0.55f);
  smoke.endColor = Vec4(0.5f, 0.5f, 0.52f, 0.0f);
  smoke.shapeAngle = 18.0f;
  // Slightly negative, so the smoke drifts upwards, while the sparks below use 1 and fall back.
  smoke.gravityModifier = -0.02f;
  smoke.randomSeed = 11;
  GameObject& sparksGo = engine.CreateObject("Sparks", &fire.transform());
  auto& sparks = sparksGo.AddComponent<ParticleSystem>();
  sparks.additive = true;
  // With no steady rate, the sparks come from the burst alone.
  sparks.rateOverTime = 0.0f;
  sparks.duration = 1.0f;
  sparks.bursts = {ParticleBurst{0.0f, 25, 1, 0.0f}};
  sparks.startLifetime = 1.1f;
  sparks.startSpeed = 6.0f;
  sparks.startSpeedRandom = 3.0f;
  sparks.startSize = 0.14f;
  sparks.startColor = Vec4(1.0f, 0.9f, 0.4f, 1.0f);
  sparks.endColor = Vec4(1.0f, 0.4f, 0.1f, 0.0f);
  sparks.gravityModifier = 1.0f;
  sparks.shapeAngle = 40.0f;
  sparks.randomSeed = 13;
  // The burnt-out car the fire comes from.
  engine.Instantiate(CarPrefab(palette::DarkMetal()), at + Vec3(0.0f, -0.2f, 0.0f), FromEuler(Vec3(0.0f, 70.0f, 0.0f)));
}

// --- HUD

GameObject& UiNode(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
  // Makes a node with a single anchor point, so sizeDelta is its full size and pos is the offset
  // of its pivot from that anchor. Y grows upwards: the status panel, with anchor and pivot (0, 1)
  // and pos (20, -20), has its corner 20 to the right of and 20 below the canvas's top left.
  GameObject& go = parent.engine().CreateObject(name, &parent.transform());
  auto& rt = go.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = pivot;
  rt.SetAnchoredPosition(pos);
  rt.sizeDelta = size;
  return go;
}

// Callers pass a node from UiNode, which brings the RectTransform. The reference returned lets
// them turn the image into a filled bar or dial.
Image& AddImage(GameObject& go, const Color& c, const std::string& sprite = "") {
  auto& img = go.AddComponent<Image>();
  img.color = c;
  img.sprite.name = sprite;
  return img;
}

Text& AddText(GameObject& go, const std::string& s, int size, const Color& c, TextAnchor align,
              const std::string& font = "") {
  auto& t = go.AddComponent<Text>();
  t.text = s;
  t.fontSize = size;
  t.color = c;
  t.alignment = align;
  t.font = font;
  return t;
}

// The pivot is the middle, so pos is where the button's centre goes. The transform button at x =
// -150, 240 wide, ends 30 units inside the canvas's right edge.
Button& AddButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 pos,
                  Vec2 size, const Color& c, bool interactable) {
  GameObject& go = UiNode(parent, name, anchor, Vec2(0.5f), pos, size);
  AddImage(go, c, "RoundedButton");
  auto& button = go.AddComponent<Button>();
  button.interactable = interactable;
  // The label gets the button's own size, so its centred text sits in the middle of the button.
  GameObject& labelGo = UiNode(go, "Label", Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), size);
  AddText(labelGo, label, 26, Colors::White, TextAnchor::MiddleCenter, "Bold");
  return button;
}

// Puts up the whole interface with fixed sample values. Children are placed relative to their
// panel, so moving a panel moves what is on it.
void MakeHud(Engine& engine) {
  GameObject& canvasGo = engine.CreateObject("HUD");
  canvasGo.AddComponent<RectTransform>();
  auto& canvas = canvasGo.AddComponent<Canvas>();
  canvas.sortingOrder = 10;
  auto& scaler = canvasGo.AddComponent<CanvasScaler>();
  // Positions and sizes below are in units of a 1280 by 720 canvas; the 0.5 weighs width and
  // height equally when the window has another shape.
  scaler.referenceResolution = Vec2(1280.0f, 720.0f);
  scaler.matchWidthOrHeight = 0.5f;

  // Top left: title, level and kills on a dark panel.
  GameObject& panel =
      UiNode(canvasGo, "StatusPanel", Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(20.0f, -20.0f), Vec2(360.0f, 150.0f));
  AddImage(panel, Color(0.05f, 0.07f, 0.12f, 0.62f), "RoundedPanel");
  AddText(UiNode(panel, "Title", Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(18.0f, -12.0f), Vec2(330.0f, 44.0f)),
          "MECHSHIFT", 38, Color(1.0f, 0.82f, 0.2f, 1.0f), TextAnchor::UpperLeft, "Bold");
  AddText(UiNode(panel, "Level", Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(18.0f, -60.0f), Vec2(330.0f, 30.0f)),
          "Level 3  -  Downtown", 22, Colors::White, TextAnchor::UpperLeft);
  AddText(UiNode(panel, "Kills", Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(18.0f, -90.0f), Vec2(330.0f, 30.0f)),
          "Kills 12 / 30", 22, Color(0.75f, 0.9f, 1.0f, 1.0f), TextAnchor::UpperLeft);
  // Health bar: a frame with a horizontally filled image.
  GameObject& barBack =
      UiNode(panel, "HealthBack", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), Vec2(18.0f, 14.0f), Vec2(320.0f, 18.0f));
  AddImage(barBack, Color(0.15f, 0.15f, 0.18f, 0.9f));
  // 316 by 14 inside a frame of 320 by 18 leaves a border of 2 on each side.
  GameObject& bar = UiNode(barBack, "Health", Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(316.0f, 14.0f));
  auto& health = AddImage(bar, Color(0.3f, 0.9f, 0.35f, 1.0f));
  // The fill amount shows only on a filled image: 0.72 of 316 is a bar about 228 long.
  health.type = ImageType::Filled;
  health.fillMethod = FillMethod::Horizontal;
  health.SetFillAmount(0.72f);

  // Top right: coins.
  GameObject& coins =
      UiNode(canvasGo, "Coins", Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(-20.0f, -20.0f), Vec2(220.0f, 56.0f));
  AddImage(coins, Color(0.05f, 0.07f, 0.12f, 0.62f), "RoundedPanel");
  AddImage(UiNode(coins, "CoinIcon", Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(12.0f, 0.0f), Vec2(36.0f, 36.0f)),
           Color(1.0f, 0.8f, 0.15f, 1.0f), "Circle");
  AddText(UiNode(coins, "CoinText", Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(60.0f, 0.0f), Vec2(150.0f, 40.0f)),
          "2,450", 30, Colors::White, TextAnchor::MiddleLeft, "Bold");

  // Bottom right: the transform button, a radial cooldown and a disabled button.
  AddButton(canvasGo, "TransformButton", "TRANSFORM", Vec2(1.0f, 0.0f), Vec2(-150.0f, 60.0f), Vec2(240.0f, 70.0f),
            Color(0.15f, 0.55f, 0.95f, 1.0f), true);
  AddButton(canvasGo, "AirRaidButton", "AIR RAID", Vec2(1.0f, 0.0f), Vec2(-150.0f, 150.0f), Vec2(240.0f, 60.0f),
            Color(0.9f, 0.3f, 0.25f, 1.0f), false);
  GameObject& dial =
      UiNode(canvasGo, "Cooldown", Vec2(1.0f, 0.0f), Vec2(0.5f), Vec2(-330.0f, 70.0f), Vec2(90.0f, 90.0f));
  AddImage(dial, Color(0.05f, 0.07f, 0.12f, 0.62f), "Circle");
  GameObject& fillGo = UiNode(dial, "Fill", Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(80.0f, 80.0f));
  auto& fill = AddImage(fillGo, Color(1.0f, 0.65f, 0.1f, 0.95f), "Circle");
  fill.type = ImageType::Filled;
  fill.fillMethod = FillMethod::Radial360;
  fill.fillOrigin = 2;
  fill.SetFillAmount(0.62f);
  AddText(UiNode(dial, "Key", Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(80.0f, 80.0f)), "Q", 34, Colors::White,
          TextAnchor::MiddleCenter, "Bold");

  // The on-screen controls: a jump button and a joystick ring with its knob.
  AddImage(UiNode(canvasGo, "JumpButton", Vec2(1.0f, 0.0f), Vec2(0.5f), Vec2(-330.0f, 190.0f), Vec2(96.0f, 96.0f)),
           Color(0.95f, 0.45f, 0.15f, 0.9f), "robot_jump");
  GameObject& stick =
      UiNode(canvasGo, "Joystick", Vec2(0.0f, 0.0f), Vec2(0.5f), Vec2(120.0f, 150.0f), Vec2(160.0f, 160.0f));
  AddImage(stick, Color(1.0f, 1.0f, 1.0f, 0.45f), "JoystickRing");
  // The knob sits 18 right of and 12 above the ring's centre, so the stick looks pushed. It is
  // centred on the ring at (0, 0).
  AddImage(UiNode(stick, "Knob", Vec2(0.5f), Vec2(0.5f), Vec2(18.0f, 12.0f), Vec2(64.0f, 64.0f)),
           Color(1.0f, 1.0f, 1.0f, 0.6f), "Knob");

  // Bottom left: hint line.
  AddText(UiNode(canvasGo, "Hint", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), Vec2(22.0f, 18.0f), Vec2(640.0f, 30.0f)),
          "WASD move   Space jump   Mouse fire   O transform", 20, Color(1.0f, 1.0f, 1.0f, 0.85f),
          TextAnchor::LowerLeft);
  // Crosshair.
  GameObject& cross = UiNode(canvasGo, "Crosshair", Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, 40.0f), Vec2(4.0f, 26.0f));
  AddImage(cross, Color(1.0f, 1.0f, 1.0f, 0.8f));
  // The second bar shares the first one's centre, 40 above the middle of the canvas, and the two
  // form a plus; move them together.
  GameObject& crossH = UiNode(canvasGo, "CrosshairH", Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, 40.0f), Vec2(26.0f, 4.0f));
  AddImage(crossH, Color(1.0f, 1.0f, 1.0f, 0.8f));
}
}  // namespace

// Fills the street around the crossing at z = 22. Only the robots and cars get a behaviour, so the
// buildings, trees and lamps stay where they are placed here.
void BuildDemoScene(Engine& engine) {
  SetUpLooks();
  MakeSun(engine);
  MakeGround(engine);
  // Both sides of the street, a mix of brick and glass.
  struct Block {
    float x, z, w, d, h;
    bool glass;
  };
  // Columns are x, z, width, depth, height and glass. The first block spans x from -23 to -11,
  // clear of the sidewalk's edge at -9. The last one, 30 wide at x = 0, stands across the road and
  // closes the view down the street.
  const Block blocks[] = {{-17, 2, 12, 10, 14, false},  {-16, 40, 10, 14, 30, true},  {-19, 60, 14, 10, 22, false},
                          {17, 4, 12, 12, 24, true},    {16, 38, 10, 12, 16, false},  {19, 58, 14, 12, 36, true},
                          {-17, -14, 12, 10, 9, false}, {17, -14, 12, 10, 12, false}, {-40, 30, 16, 16, 44, true},
                          {44, 28, 18, 18, 28, false},  {0, 95, 30, 14, 50, true}};
  for (const Block& b : blocks)
    MakeBlock(engine, b.x, b.z, b.w, b.d, b.h, b.glass ? palette::GlassTower() : palette::BrickBuilding());
  // Eight trees in two rows, half a unit beyond the outer edges of the sidewalks.
  for (float z : {-6.0f, 10.0f, 30.0f, 48.0f})
    for (float x : {-9.5f, 9.5f}) engine.Instantiate(TreePrefab(4.5f), Vec3(x, 0.0f, z), Identity());
  // A quarter turn points the lamp's arm from its +Z to +X, over the road; the lamp on the other
  // side turns the opposite way.
  engine.Instantiate(StreetLampPrefab(), Vec3(-8.5f, 0.0f, 16.0f), FromEuler(Vec3(0.0f, 90.0f, 0.0f)));
  engine.Instantiate(StreetLampPrefab(), Vec3(8.5f, 0.0f, 4.0f), FromEuler(Vec3(0.0f, -90.0f, 0.0f)));

  // The walker moves the robot onto its circle at its first update, so this position holds only
  // until then.
  GameObject& robot = engine.Instantiate(RobotPrefab(), Vec3(0.0f, 0.0f, 6.0f), Identity());
  auto& walker = robot.AddComponent<DemoWalker>();
  walker.centre = Vec3(0.0f, 0.0f, 6.5f);
  walker.radius = 2.2f;
  GameObject& blueBot = engine.Instantiate(RobotPrefab({palette::RobotBlue(), palette::DarkMetal(), palette::Glow()}),
                                           Vec3(4.0f, 0.0f, 14.0f), FromEuler(Vec3(0.0f, 200.0f, 0.0f)));
  // The walker sets only position and rotation, so this scale stays. It also enlarges the name
  // tag, which is a child.
  blueBot.transform().SetLocalScale(Vec3(1.4f));
  auto& walker2 = blueBot.AddComponent<DemoWalker>();
  walker2.centre = Vec3(3.0f, 0.0f, 16.0f);
  walker2.radius = 3.0f;
  walker2.phase = 2.5f;
  walker2.speed = -0.3f;
  // A name tag in world space over the blue robot.
  GameObject& tag = engine.CreateObject("NameTag", &blueBot.transform());
  // The antenna's tip is 2.37 above the root, so the tag at 2.75 hangs over it.
  tag.transform().SetLocalPosition(Vec3(0.0f, 2.75f, 0.0f));
  // Brings interface units down to world size: 180 * 0.015 = 2.7 units wide, and 3.78 after the
  // robot's own scale of 1.4.
  tag.transform().SetLocalScale(Vec3(0.015f));
  auto& tagRect = tag.AddComponent<RectTransform>();
  tagRect.sizeDelta = Vec2(180.0f, 46.0f);
  tag.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
  AddText(UiNode(tag, "Name", Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(180.0f, 28.0f)), "BLUE MECH", 22,
          Color(0.8f, 0.9f, 1.0f, 1.0f), TextAnchor::MiddleCenter, "Bold");
  AddImage(UiNode(tag, "BarBack", Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, 2.0f), Vec2(160.0f, 12.0f)),
           Color(0.1f, 0.1f, 0.12f, 0.85f));
  auto& enemyHealth =
      AddImage(UiNode(tag, "Bar", Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, 4.0f), Vec2(156.0f, 8.0f)),
               Color(0.95f, 0.25f, 0.2f, 1.0f));
  enemyHealth.type = ImageType::Filled;
  enemyHealth.SetFillAmount(0.45f);

  for (int i = 0; i < 3; i++) {
    MaterialPtr paints[] = {palette::CarPaint(), palette::PoliceBlue(), palette::RobotGreen()};
    GameObject& car = engine.Instantiate(CarPrefab(paints[i]), Vec3(0.0f), Identity());
    auto& driver = car.AddComponent<DemoDriver>();
    driver.centre = Vec3(0.0f, 0.0f, 22.0f);
    // Slightly different radii keep the three cars off one exact line.
    driver.radius = 13.0f + i * 0.1f;
    // 2.1 radians is about a third of a circle, and since the speed is the same for the three
    // cars, the gaps between them stay.
    driver.phase = 3.6f + i * 2.1f;
    driver.speed = 0.22f;
  }
  MakeFire(engine, Vec3(-5.0f, 0.6f, 10.0f));
  MakeCamera(engine, Vec3(3.5f, 5.0f, -6.5f), Vec3(0.0f, 2.0f, 9.0f));
  MakeHud(engine);
}

// No walker or driver is added here, so the models stand still in the pose their prefabs give
// them.
void BuildModelShowcase(Engine& engine) {
  SetUpLooks();
  MakeSun(engine);
  MakeGround(engine);
  engine.Instantiate(RobotPrefab(), Vec3(-1.6f, 0.0f, 4.0f), FromEuler(Vec3(0.0f, 160.0f, 0.0f)));
  engine.Instantiate(RobotPrefab({palette::RobotBlue(), palette::DarkMetal(), palette::Glow()}), Vec3(1.2f, 0.0f, 4.5f),
                     FromEuler(Vec3(0.0f, 220.0f, 0.0f)));
  engine.Instantiate(CarPrefab(), Vec3(4.5f, 0.0f, 8.0f), FromEuler(Vec3(0.0f, 130.0f, 0.0f)));
  engine.Instantiate(StreetLampPrefab(), Vec3(-4.0f, 0.0f, 8.0f), FromEuler(Vec3(0.0f, 90.0f, 0.0f)));
  MakeBlock(engine, -10.0f, 18.0f, 10.0f, 8.0f, 16.0f, palette::BrickBuilding());
  MakeCamera(engine, Vec3(0.0f, 2.2f, -1.5f), Vec3(0.5f, 1.2f, 5.0f));

  // A scroll list of levels: rows outside the viewport must not show.
  GameObject& canvasGo = engine.CreateObject("Menu");
  canvasGo.AddComponent<RectTransform>();
  canvasGo.AddComponent<Canvas>();
  canvasGo.AddComponent<CanvasScaler>().referenceResolution = Vec2(1280.0f, 720.0f);
  GameObject& view =
      UiNode(canvasGo, "LevelList", Vec2(1.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(-30.0f, 0.0f), Vec2(300.0f, 330.0f));
  AddImage(view, Color(0.05f, 0.07f, 0.12f, 0.7f));
  auto& scroll = view.AddComponent<ScrollRect>();
  scroll.horizontal = false;
  // Twelve rows at a pitch of 70 make the content 840 high against a view of 330. The 12 here and
  // in the loop below must agree.
  GameObject& content =
      UiNode(view, "Content", Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f), Vec2(300.0f, 12 * 70.0f));
  for (int i = 0; i < 12; i++) {
    // Rows are 60 high with gaps of 10. The last one starts at -780 and ends at -840, exactly at
    // the bottom of the content.
    GameObject& row = UiNode(content, "Level" + std::to_string(i + 1), Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f),
                             Vec2(10.0f, -10.0f - i * 70.0f), Vec2(280.0f, 60.0f));
    AddImage(row, i < 4 ? Color(0.2f, 0.6f, 0.3f, 1.0f) : Color(0.35f, 0.35f, 0.4f, 1.0f), "RoundedRow");
    AddText(UiNode(row, "Label", Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(260.0f, 60.0f)),
            "Level " + std::to_string(i + 1) + (i < 4 ? "" : "  (locked)"), 24, Colors::White,
            TextAnchor::MiddleCenter);
  }
  // Set before the scroll position, which is a fraction of the 840 - 330 = 510 units by which the
  // rows overflow the view.
  scroll.content = content.GetComponent<RectTransform>();
  scroll.SetVerticalNormalizedPosition(0.75f);
}

// With a count of 0 the side of the grid is 0 as well, but the loop then does not run, so nothing
// is divided by it.
void BuildRenderBenchScene(Engine& engine, int meshCount) {
  SetUpLooks();
  MakeSun(engine);
  MakeGround(engine);
  // A grid of parts in front of the camera: mixed shapes and materials, about half of them
  // near enough to fill many pixels.
  const MeshPtr shapesList[] = {shapes::Box(), shapes::Cylinder(), shapes::Sphere(), shapes::Wedge(),
                                shapes::Capsule()};
  const MaterialPtr mats[] = {palette::RobotRed(), palette::BrickBuilding(), palette::Steel(),
                              palette::Camo(),     palette::GlassTower(),    palette::CarPaint()};
  GameObject& field = engine.CreateObject("Field");
  // The smallest square that holds the count: 100 items give a side of 10, and 101 give 11, with
  // two items left for the tenth row.
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(meshCount))));
  for (int i = 0; i < meshCount; i++) {
    int gx = i % side, gz = i / side;
    // For a side of 10, x runs from -15 to 12 and z from 6 to 33.
    Vec3 pos{(gx - side * 0.5f) * 3.0f, 1.0f, 6.0f + gz * 3.0f};
    // 5 and 6 have no common factor, so the 30 pairs of shape and material come up before one
    // repeats. Both numbers must match the lengths of the lists above.
    Part(field, "Item" + std::to_string(i), shapesList[i % 5], mats[i % 6], pos, Vec3(0.0f, i * 17.0f, 0.0f),
         Vec3(1.6f));
  }
  // The fire and the HUD add particles and interface drawing to the load of the meshes.
  MakeFire(engine, Vec3(-4.0f, 0.3f, 10.0f));
  MakeCamera(engine, Vec3(0.0f, 9.0f, -8.0f), Vec3(0.0f, 0.0f, 20.0f));
  MakeHud(engine);
}

}  // namespace mech::content
