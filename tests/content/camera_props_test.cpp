// The follow camera keeps out of the city's leaves and lamp heads, which have no colliders (only
// trunks and poles are solid, so nothing else bumps into them): a character stands with a prop
// just behind it, where the view it starts with lies inside the prop's looks, and then the view
// orbits, tilts and the character backs under the prop. "Inside" is judged against the meshes
// themselves, not the shapes the camera is given.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/city/city_props.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/kits/cameras/third_person_camera.h"
#include "platform/kits/controllers/third_person_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

namespace mech::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct PropCase {
  const char* name;
  content::city::PlannedProp prop;
  float pitch;  // the view's starting tilt, which puts the camera into the prop's looks
  std::vector<const char*> looks;
};

// Whether `world` lies inside the unit mesh (Box, Cone or Sphere, each 1 across) of `part`.
bool InsideMesh(const Transform& part, const std::string& mesh, const Vec3& world) {
  Vec3 q = part.InverseTransformPoint(world);
  if (mesh == "Box") return std::abs(q.x) < 0.5f && std::abs(q.y) < 0.5f && std::abs(q.z) < 0.5f;
  if (mesh == "Cone") return q.y > -0.5f && q.y < 0.5f && std::hypot(q.x, q.z) < 0.5f * (0.5f - q.y);
  return glm::length(q) < 0.5f;
}

void PrintTo(const PropCase& c, std::ostream* os) { *os << c.name; }

class CameraAmongProps : public ::testing::TestWithParam<PropCase> {
 protected:
  ~CameraAmongProps() override {
    for (const char* axis : {"RightStickX", "RightStickY", "Vertical"}) Input::ClearAxisOverride(axis);
    Input::ReleaseAll();
  }
  Engine engine;
};

TEST_P(CameraAmongProps, NeverEndsInsideTheLeavesOrTheLampHead) {
  const PropCase& c = GetParam();
  Random::InitState(7);
  engine.time().fixedDelta = 0.02;
  GameObject& ground = engine.CreateObject("Ground");
  ground.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
  ground.AddComponent<BoxCollider>(Vec3(200.0f, 1.0f, 200.0f));
  GameObject& street = engine.CreateObject("Street");
  GameObject& prop = content::city::BuildProp(street, c.prop);

  GameObject& robot = engine.CreateObject("Robot");
  robot.AddComponent<ThirdPersonController>();
  GameObject& rigObject = engine.CreateObject("ThirdPersonCamera");
  rigObject.SetTag("MainCamera");
  auto& rig = rigObject.AddComponent<ThirdPersonCamera>();
  for (ThirdPersonCameraState& s : rig.states) s.defaultPitch = c.pitch;
  rig.SetCameraState("RobotInitial");
  rig.SetTarget(&robot.transform());
  rig.ReInitialize();

  struct Look {
    const Transform* part;
    std::string mesh;
  };
  std::vector<Look> looks;
  for (const char* name : c.looks) {
    Transform* part = prop.transform().FindDeep(name);
    ASSERT_TRUE(part) << name;
    auto* renderer = part->gameObject().GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->mesh) << name;
    looks.push_back({part, renderer->mesh->name});
  }
  const std::pair<const char*, float> phases[] = {
      {"", 0.0f},         {"RightStickX", 0.3f}, {"RightStickY", -1.0f}, {"RightStickX", -0.6f}, {"RightStickY", 1.0f},
      {"Vertical", -1.0f}};
  for (const auto& [axis, value] : phases) {
    if (*axis) Input::SetAxisOverride(axis, value);
    for (int i = 0; i < 60; ++i) {
      engine.Frame(kFrame);
      const Vec3 cam = rig.transform().position();
      for (const Look& l : looks)
        ASSERT_FALSE(InsideMesh(*l.part, l.mesh, cam))
            << c.name << ": frame " << i << " of " << (*axis ? axis : "rest") << ", the camera at " << cam.x << ", "
            << cam.y << ", " << cam.z << " is inside " << l.part->gameObject().name();
    }
    if (*axis) Input::SetAxisOverride(axis, 0.0f);
  }
}

// The default view (pivot 2.8 up, 9 behind, tilted down) ends 8.8 behind the character at a height
// of 4.7; each prop stands so that its looks are there.
INSTANTIATE_TEST_SUITE_P(
    Props, CameraAmongProps,
    ::testing::Values(
        PropCase{"broadleaf",
                 {content::city::PropKind::Tree, Vec3(0.0f, 0.0f, -8.8f), 0.0f, 1.3f, 0},
                 12.0f,
                 {"Crown", "CrownTop"}},
        PropCase{"conifer", {content::city::PropKind::Tree, Vec3(0.0f, 0.0f, -8.8f), 0.0f, 1.1f, 2}, 12.0f, {"Crown"}},
        // Turned a quarter round, so the arm reaches from the side to hold the head over the view.
        PropCase{
            "lamp", {content::city::PropKind::Lamp, Vec3(1.2f, 0.0f, -8.7f), -90.0f, 1.0f, 0}, 14.8f, {"Head", "Arm"}}),
    [](const ::testing::TestParamInfo<PropCase>& info) { return info.param.name; });

}  // namespace
}  // namespace mech::test
