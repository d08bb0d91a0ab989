// Cameras: screen/world conversions, handedness, and which camera is the main one.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/render/render_world.h"

namespace mech {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
 protected:
  // Puts the screen centre at (640, 360), the figure the tests below build on.
  void SetUp() override { Screen::Set(1280, 720, 96.0f); }
  Camera& MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
    GameObject& go = engine.CreateObject(name);
    go.SetTag(tag);
    return go.AddComponent<Camera>();
  }
  Engine engine;
};

// Goes from screen to world and back for several poses, fields of view and projections. The third
// case uses a partial viewport covering pixels 640 to 1280 across and 180 to 540 up, and its point
// lies inside it.
TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  struct Case {
    Vec3 position;
    Vec3 euler;
    float fov;
    Vec4 rect;
    bool ortho;
    Vec3 screen;  // z: distance
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 60, {0, 0, 1, 1}, false, {640, 360, 10}},
      {{3, 5, -7}, {20, 35, 0}, 45, {0, 0, 1, 1}, false, {100, 650, 25}},
      {{-2, 1, 4}, {-10, 200, 15}, 90, {0.5f, 0.25f, 0.5f, 0.5f}, false, {1000, 300, 3.5f}},
      {{0, 30, 0}, {90, 0, 0}, 60, {0, 0, 1, 1}, true, {10, 700, 12}},
  };
  // One camera serves all cases and each case sets every field, so a matrix kept from the case
  // before would show up as a wrong point.
  Camera& cam = MakeCamera("Cam");
  for (const Case& c : cases) {
    cam.transform().SetPosition(c.position);
    cam.transform().SetEulerAngles(c.euler);
    cam.fieldOfView = c.fov;
    cam.rect = c.rect;
    cam.orthographic = c.ortho;
    Vec3 world = cam.ScreenToWorldPoint(c.screen);
    ExpectNear(cam.WorldToScreenPoint(world), c.screen, 1e-2f);
    // The z of a screen point is the distance along the camera's forward axis.
    EXPECT_NEAR(glm::dot(world - c.position, cam.transform().forward()), c.screen.z, 1e-3f);
    // A ray through that pixel passes through the point.
    ViewRay ray = cam.ScreenPointToRay(c.screen);
    Vec3 toPoint = world - ray.origin;
    // The cross product is zero when the point lies along the ray's direction, which holds for the
    // orthographic case too, where rays start at different origins.
    EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 1e-2f) << "fov " << c.fov;
  }
}

TEST_F(CameraTest, RightOfTheCameraIsRightOnScreenAndUpIsUp) {
  Camera& cam = MakeCamera("Cam");
  cam.transform().SetPosition(Vec3(1, 2, 3));
  cam.transform().SetEulerAngles(Vec3(0, 90, 0));  // looking along +X; its right is -Z
  Vec3 ahead = cam.WorldToScreenPoint(Vec3(11, 2, 3));
  EXPECT_NEAR(ahead.x, 640.0f, 1e-3f);
  EXPECT_NEAR(ahead.y, 360.0f, 1e-3f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  // The point is 2 lower in z than the camera, which is to its right when it looks along +X.
  EXPECT_GT(cam.WorldToScreenPoint(Vec3(11, 2, 1)).x, 640.0f);
  EXPECT_GT(cam.WorldToScreenPoint(Vec3(11, 4, 3)).y, 360.0f);
  // The GL matrices agree: the same point lands at the same pixel through view and projection.
  Vec4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix() * Vec4(11, 4, 1, 1);
  Vec3 expected = cam.WorldToScreenPoint(Vec3(11, 4, 1));
  // Dividing by w gives -1 to 1, which is mapped to 0 to 1 and then to pixels. The full-screen
  // rect is what lets plain screen sizes be used here.
  EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 1280.0f, expected.x, 1e-2f);
  EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 720.0f, expected.y, 1e-2f);
  EXPECT_GT(clip.w, 0.0f);
}

TEST_F(CameraTest, MainIsTheDeepestEnabledCameraTaggedMain) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& untagged = MakeCamera("Untagged", "Untagged");
  untagged.depth = 50;
  // Depth does not make up for a missing tag.
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera("First", "MainCamera");
  Camera& second = MakeCamera("Second", "MainCamera");
  EXPECT_EQ(Camera::main(), &first) << "equal depth: the first one enabled";
  second.depth = 2;
  EXPECT_EQ(Camera::main(), &second);
  second.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &first);
  // Second is disabled and First is now inactive through its object, so neither tagged camera
  // counts.
  first.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  second.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &second);
  // The lookup must forget a destroyed camera at once, without a frame in between.
  engine.DestroyImmediate(&second.gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

// A and C share depth 5 and keep the order they were created in, behind B at -1. Depths are set
// after all three exist, so the order cannot be fixed at creation.
TEST_F(CameraTest, CamerasDrawInDepthOrder) {
  Camera& a = MakeCamera("A");
  Camera& b = MakeCamera("B");
  Camera& c = MakeCamera("C");
  a.depth = 5;
  b.depth = -1;
  c.depth = 5;
  std::vector<Camera*> expected{&b, &a, &c};
  EXPECT_EQ(Camera::allCameras(), expected);
}

}  // namespace
}  // namespace mech
