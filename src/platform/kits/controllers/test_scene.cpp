#include "platform/kits/controllers/test_scene.h"

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/kits/cameras/car_camera_rig.h"
#include "platform/kits/cameras/flight_camera.h"
#include "platform/kits/cameras/third_person_camera.h"
#include "platform/kits/controllers/car_controller.h"
#include "platform/kits/controllers/flight_controller.h"
#include "platform/kits/controllers/flight_input.h"
#include "platform/kits/controllers/melee_manager.h"
#include "platform/kits/controllers/third_person_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace mech::kits {

namespace {

// The unit cube, each face with its own normals so that it shades flat.
MeshPtr UnitBox() {
  // Built on the first call and shared by every piece from then on, so a change to this mesh would
  // show on all of them; size comes from each piece's own scale.
  static MeshPtr mesh = [] {
    auto m = std::make_shared<Mesh>("KitsTestBox");
    struct Face {
      Vec3 n, u, v;  // cross(u, v) = n: the winding the renderer expects
    };
    const Face faces[] = {{kRight, kUp, kForward},  {-kRight, kForward, kUp}, {kUp, kForward, kRight},
                          {-kUp, kRight, kForward}, {kForward, kRight, kUp},  {-kForward, kUp, kRight}};
    for (const Face& f : faces) {
      Vec3 c = f.n * 0.5f;
      // Four corners per face, counter to sharing them between faces, make 24 vertices and 12
      // triangles. For the right face the first corner is (0.5, -0.5, -0.5).
      uint32_t a = m->AddVertex(c + (-f.u - f.v) * 0.5f, f.n);
      uint32_t b = m->AddVertex(c + (f.u - f.v) * 0.5f, f.n);
      uint32_t cc = m->AddVertex(c + (f.u + f.v) * 0.5f, f.n);
      uint32_t d = m->AddVertex(c + (-f.u + f.v) * 0.5f, f.n);
      m->AddTriangle(a, b, cc);
      m->AddTriangle(a, cc, d);
    }
    m->RecalculateBounds();
    return m;
  }();
  return mesh;
}

// Adds a box that is drawn but has no collider. Position and scale are local to the parent, so a
// piece moves and turns with the form it belongs to.
GameObject& Piece(Engine& e, GameObject& parent, const std::string& name, const Vec3& at, const Vec3& size,
                  const MaterialPtr& mat) {
  GameObject& go = e.CreateObject(name, &parent.transform());
  go.transform().SetLocalPosition(at);
  go.transform().SetLocalScale(size);
  go.AddComponent<MeshRenderer>(UnitBox(), mat);
  return go;
}

// Adds a solid box at a world position. The size goes to the collider and to the scale of the
// child that is drawn, so the block's own transform stays unscaled and the size is not applied
// twice.
GameObject& Block(Engine& e, GameObject& parent, const std::string& name, const Vec3& centre, const Vec3& size,
                  const MaterialPtr& mat) {
  GameObject& go = e.CreateObject(name, &parent.transform());
  go.transform().SetPosition(centre);
  go.AddComponent<BoxCollider>(size);
  Piece(e, go, "Look", Vec3(0.0f), size, mat);
  return go;
}

// The origin is at the feet: the legs, 0.85 tall and centred at 0.42, end at about zero, and the
// head tops out at 2.225, just under the 2.3 capsule the scene gives the robot.
void RobotLooks(Engine& e, GameObject& form) {
  auto plate = Material::Make("RobotPlate", {0.85f, 0.2f, 0.15f, 1.0f});
  auto frame = Material::Make("RobotFrame", {0.25f, 0.27f, 0.3f, 1.0f});
  auto visor = Material::Make("RobotVisor", {0.3f, 0.9f, 1.0f, 1.0f});
  visor->emission = {0.2f, 0.6f, 0.7f};
  Piece(e, form, "Torso", {0.0f, 1.45f, 0.0f}, {0.9f, 0.8f, 0.5f}, plate);
  Piece(e, form, "Hips", {0.0f, 0.95f, 0.0f}, {0.7f, 0.25f, 0.4f}, frame);
  Piece(e, form, "Head", {0.0f, 2.05f, 0.0f}, {0.4f, 0.35f, 0.4f}, frame);
  Piece(e, form, "Visor", {0.0f, 2.07f, 0.2f}, {0.32f, 0.1f, 0.05f}, visor);
  for (float side : {-1.0f, 1.0f}) {
    Piece(e, form, side < 0 ? "LeftArm" : "RightArm", {side * 0.6f, 1.35f, 0.0f}, {0.25f, 0.85f, 0.28f}, plate);
    Piece(e, form, side < 0 ? "LeftLeg" : "RightLeg", {side * 0.2f, 0.42f, 0.0f}, {0.28f, 0.85f, 0.32f}, frame);
  }
}

// The legs stand on the form's origin and the head ends at 1.24, within the animal's 1.3 capsule.
// The snout points along positive z, the forward direction of every form here.
void AnimalLooks(Engine& e, GameObject& form) {
  auto fur = Material::Make("DogPlate", {0.75f, 0.55f, 0.2f, 1.0f});
  auto dark = Material::Make("DogFrame", {0.2f, 0.18f, 0.16f, 1.0f});
  Piece(e, form, "Body", {0.0f, 0.75f, 0.0f}, {0.55f, 0.45f, 1.3f}, fur);
  Piece(e, form, "Head", {0.0f, 1.05f, 0.8f}, {0.4f, 0.38f, 0.45f}, fur);
  Piece(e, form, "Snout", {0.0f, 0.98f, 1.1f}, {0.22f, 0.18f, 0.25f}, dark);
  Piece(e, form, "Tail", {0.0f, 0.95f, -0.75f}, {0.1f, 0.1f, 0.45f}, dark);
  for (float x : {-0.2f, 0.2f})
    for (float z : {-0.5f, 0.5f}) Piece(e, form, "Leg", {x, 0.28f, z}, {0.14f, 0.56f, 0.14f}, dark);
}

void CarLooks(Engine& e, GameObject& form) {
  auto paint = Material::Make("CarPaint", {0.15f, 0.4f, 0.9f, 1.0f});
  auto glass = Material::Make("CarGlass", {0.1f, 0.12f, 0.15f, 1.0f});
  auto tyre = Material::Make("CarTyre", {0.08f, 0.08f, 0.08f, 1.0f});
  auto hub = Material::Make("CarHub", {0.7f, 0.7f, 0.72f, 1.0f});
  Piece(e, form, "Body", {0.0f, 0.75f, 0.0f}, {1.8f, 0.6f, 4.1f}, paint);
  Piece(e, form, "Cabin", {0.0f, 1.3f, -0.3f}, {1.55f, 0.55f, 2.0f}, glass);
  const char* names[] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
  for (int i = 0; i < 4; i++) {
    GameObject& wheel = e.CreateObject(names[i], &form.transform());
    // Even indices are left and the first two are front, in step with the names above: index 1
    // lands at x 0.85, z 1.3, the front right.
    wheel.transform().SetLocalPosition({i % 2 == 0 ? -0.85f : 0.85f, 0.38f, i < 2 ? 1.3f : -1.3f});
    // The tyre's size sits on a child, so the wheel object keeps unit scale and can be turned
    // without skewing the tyre or the hub.
    Piece(e, wheel, "Tyre", Vec3(0.0f), {0.3f, 0.72f, 0.72f}, tyre);
    // An off-centre hub cap shows the wheel turning.
    Piece(e, wheel, "Hub", {i % 2 == 0 ? -0.16f : 0.16f, 0.15f, 0.0f}, {0.04f, 0.2f, 0.2f}, hub);
  }
}

// The origin is in the middle of the fuselage, not at the bottom as with the other forms, since
// the jet starts in the air.
void JetLooks(Engine& e, GameObject& form) {
  auto hull = Material::Make("JetHull", {0.55f, 0.58f, 0.62f, 1.0f});
  auto trim = Material::Make("JetTrim", {0.9f, 0.3f, 0.1f, 1.0f});
  auto canopy = Material::Make("JetCanopy", {0.15f, 0.3f, 0.45f, 1.0f});
  Piece(e, form, "Fuselage", {0.0f, 0.0f, 0.0f}, {1.2f, 1.0f, 8.0f}, hull);
  Piece(e, form, "Nose", {0.0f, -0.1f, 4.4f}, {0.8f, 0.7f, 1.0f}, trim);
  Piece(e, form, "Canopy", {0.0f, 0.6f, 1.8f}, {0.7f, 0.45f, 1.8f}, canopy);
  Piece(e, form, "Wings", {0.0f, -0.1f, -0.5f}, {9.0f, 0.18f, 2.6f}, hull);
  Piece(e, form, "Tail", {0.0f, 1.1f, -3.4f}, {0.18f, 1.6f, 1.3f}, trim);
  Piece(e, form, "Stabiliser", {0.0f, 0.2f, -3.6f}, {3.6f, 0.14f, 1.0f}, hull);
}

}  // namespace

// Player and camera are created at the root, not under World. A form number other than car, jet or
// animal gives the robot.
GameObject& BuildControllerTestScene(Engine& engine, int form, const FormDresser& dress) {
  GameObject& world = engine.CreateObject("World");
  auto ground = Material::Make("Ground", {0.55f, 0.7f, 0.45f, 1.0f});
  ground->texture = ProceduralTexture::Checker;
  ground->textureColorA = {0.58f, 0.74f, 0.48f, 1.0f};
  ground->textureColorB = {0.48f, 0.63f, 0.4f, 1.0f};
  ground->textureScale = 0.1f;
  auto concrete = Material::Make("Concrete", {0.7f, 0.68f, 0.64f, 1.0f});
  concrete->texture = ProceduralTexture::Windows;
  auto crate = Material::Make("Crate", {0.8f, 0.6f, 0.3f, 1.0f});

  // The box is 1 thick and centred at -0.5, which puts the surface everything stands on at y = 0.
  // It ends 300 from the middle.
  Block(engine, world, "Ground", {0.0f, -0.5f, 0.0f}, {600.0f, 1.0f, 600.0f}, ground);
  // Fields to look at beyond the solid ground, a hair lower so the ground hides them where both
  // are. They fade into the haze well inside their edge, and under the horizon the sky is that
  // haze too, so that from the air the ground meets the sky with no band between them.
  Piece(engine, world, "Fields", {0.0f, -0.55f, 0.0f}, {1600.0f, 1.0f, 1600.0f}, ground);
  RenderSettings& looks = RenderSettings::Current();
  looks.fog = true;
  looks.fogMode = FogMode::Linear;
  looks.fogStartDistance = 100.0f;
  // Linear fog is half thick at 350 and complete at 600, while the fields run on to 800, so their
  // edge is not seen from the middle.
  looks.fogEndDistance = 600.0f;
  looks.fogColor = looks.skyHorizonColor;
  looks.skyGroundColor = looks.skyHorizonColor;
  // A low step to jump on, a wall to bump into and a roof to climb, all on the left, so that the
  // way ahead and to the right stays open for driving and flying; towers to fly round.
  Block(engine, world, "Step", {-4.0f, 0.4f, 8.0f}, {3.0f, 0.8f, 3.0f}, crate);
  Block(engine, world, "Wall", {-9.0f, 1.5f, 14.0f}, {6.0f, 3.0f, 1.0f}, concrete);
  Block(engine, world, "LowRoof", {-15.0f, 2.0f, 24.0f}, {8.0f, 4.0f, 8.0f}, concrete);
  // Towers alternate left and right, 30 apart along z, with heights cycling through 12, 20 and 28.
  // Half the height as the centre puts the base on the ground. Tower 1 stands at x 24, z 70 and is
  // 20 high, and a lane 36 wide stays free between the rows.
  for (int i = 0; i < 6; i++) {
    float side = i % 2 == 0 ? -1.0f : 1.0f;
    float h = 12.0f + 8.0f * static_cast<float>(i % 3);
    Block(engine, world, "Tower" + std::to_string(i), {side * 24.0f, h * 0.5f, 40.0f + 30.0f * i}, {12.0f, h, 12.0f},
          concrete);
  }
  // A row from x -12 to -5.6; crates 1 wide at a spacing of 1.6 leave gaps of 0.6.
  for (int i = 0; i < 5; i++) {
    Block(engine, world, "Crate" + std::to_string(i), {-12.0f + 1.6f * i, 0.5f, 34.0f}, Vec3(1.0f), crate);
  }
  GameObject& sun = engine.CreateObject("Sun", &world.transform());
  sun.transform().SetEulerAngles({50.0f, 210.0f, 0.0f});
  sun.AddComponent<Light>(LightType::Directional);

  GameObject& player = engine.CreateObject("Player");
  player.SetTag("Player");
  player.SetActive(false);  // built whole before its components wake
  GameObject& camObj = engine.CreateObject("Main Camera");
  camObj.SetTag("MainCamera");
  Camera& cam = camObj.AddComponent<Camera>();
  cam.hasAudioListener = true;
  // Lies beyond the end of the fog, so things reach full haze before the far plane cuts them off.
  cam.farClipPlane = 800.0f;

  // Runs before the controller is added. A dresser that brings its own CapsuleCollider decides the
  // walker's capsule, because the controller's Awake prefers an existing one to the sizes set
  // below.
  if (dress) dress(player, form);
  switch (form) {
    case kTestCar: {
      if (!dress) CarLooks(engine, player);
      player.transform().SetPosition({0.0f, 0.6f, 0.0f});
      auto& rb = player.AddComponent<Rigidbody>();
      rb.SetMass(1200.0f);
      rb.SetAngularDrag(0.5f);
      // The box spans 0.43 to 1.23 above the car's origin, which leaves the wheels below it. With
      // the start height of 0.6 its underside begins 1.03 above the ground.
      player.AddComponent<BoxCollider>(Vec3(1.8f, 0.8f, 4.0f), Vec3(0.0f, 0.83f, 0.0f));
      player.AddComponent<CarController>();
      player.SetActive(true);
      camObj.AddComponent<CarCameraRig>().SetTarget(&player.transform());
      break;
    }
    case kTestJet: {
      if (!dress) JetLooks(engine, player);
      // Starts 30 up and 20 back, short of the towers, the first of which is at z 40. No body or
      // collider is added here for the jet.
      player.transform().SetPosition({0.0f, 30.0f, -20.0f});
      player.AddComponent<FlightController>();
      player.AddComponent<FlightInput>();
      player.SetActive(true);
      camObj.AddComponent<FlightCamera>().SetTarget(&player.transform());
      break;
    }
    default: {
      bool animal = form == kTestAnimal;
      if (!dress) animal ? AnimalLooks(engine, player) : RobotLooks(engine, player);
      // The fields set from here on must be in place before SetActive, since Awake builds the
      // capsule from them.
      auto& character = player.AddComponent<ThirdPersonController>();
      character.capsuleRadius = animal ? 0.45f : 0.45f;
      character.capsuleHeight = animal ? 1.3f : 2.3f;
      if (animal) {
        character.walkSpeed = 5.0f;
        character.runSpeed = 11.0f;
        character.jumpHeight = 1.8f;
      }
      player.AddComponent<MeleeManager>();
      player.SetActive(true);
      auto& rig = camObj.AddComponent<ThirdPersonCamera>();
      rig.SetCameraState(animal ? "Dog" : "RobotInitial");
      rig.SetTarget(&player.transform());
      // May come after activation: the controller looks the camera up whenever it reads input, and
      // falls back to the main camera while this is unset.
      character.mainCamera = &cam;
      break;
    }
  }
  return player;
}

void RegisterControllerTestScenes(int firstIndex, FormDresser dress, std::function<void(Engine&, int form)> furnish) {
  // Indexed by form number, so the order has to follow the TestForm values.
  const char* names[] = {"KitsTestRobot", "KitsTestCar", "KitsTestJet", "KitsTestAnimal"};
  for (int form = kTestRobot; form <= kTestAnimal; form++) {
    // The scene is built later, when it is loaded, so the callbacks are captured by copy. With a
    // first index of 10 the jet's scene is number 12.
    SceneRegistry::Register(firstIndex + form, names[form], [form, dress, furnish](Engine& e) {
      BuildControllerTestScene(e, form, dress);
      if (furnish) furnish(e, form);
    });
  }
}

}  // namespace mech::kits
