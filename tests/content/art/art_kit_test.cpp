// The art kit: primitives face outwards and have the sizes they promise; models carry the joint
// names the clips look for.
#include <gtest/gtest.h>

#include "content/art/assembly.h"
#include "content/art/demo_models.h"
#include "content/art/palette.h"
#include "content/art/primitives.h"
#include "platform/core/runtime.h"
#include "platform/render/mesh_renderer.h"

namespace mech::content::art {
namespace {

struct Shape {
  const char* name;
  MeshPtr mesh;
  Vec3 size;
  bool convex;
};

std::vector<Shape> Shapes() {
  return {
      {"box", MakeBox(Vec3(2, 3, 4)), {2, 3, 4}, true},
      {"wedge", MakeWedge(Vec3(1, 2, 3)), {1, 2, 3}, true},
      {"cylinder smooth", MakeCylinder(0.5f, 2.0f, 12, Shading::Smooth), {1, 2, 1}, true},
      {"cylinder flat", MakeCylinder(1.0f, 1.0f, 8, Shading::Flat), {2, 1, 2}, true},
      {"cone", MakeCone(0.5f, 1.0f, 12), {1, 1, 1}, true},
      {"sphere", MakeSphere(0.5f, 16, 10, Shading::Smooth), {1, 1, 1}, true},
      {"sphere flat", MakeSphere(1.0f, 8, 6, Shading::Flat), {2, 2, 2}, true},
      {"capsule", MakeCapsule(0.5f, 2.0f), {1, 2, 1}, true},
      {"plane", MakePlane(4, 6, 3), {4, 0, 6}, false},
      {"torus", MakeTorus(0.5f, 0.1f), {1.2f, 0.2f, 1.2f}, false},
  };
}

TEST(ArtKit, TrianglesFaceOutAndNormalsAgreeWithThem) {
  for (const Shape& s : Shapes()) {
    const Mesh& m = *s.mesh;
    ASSERT_GT(m.triangleCount(), 0u) << s.name;
    ASSERT_EQ(m.normals.size(), m.positions.size()) << s.name;
    // The mean of the corners lies inside any convex solid (unlike the box centre of a wedge).
    Vec3 centre(0.0f);
    for (const Vec3& p : m.positions) centre += p / static_cast<float>(m.positions.size());
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
      Vec3 face = glm::cross(b - a, c - a);
      Vec3 mid = (a + b + c) / 3.0f;
      if (s.convex)
        EXPECT_GT(glm::dot(face, mid - centre), 0.0f) << s.name << " triangle " << i / 3 << " faces inwards";
      for (int k = 0; k < 3; k++)
        EXPECT_GT(glm::dot(m.normals[m.indices[i + k]], face), 0.0f) << s.name << " normal against its face";
    }
  }
}

// Segment counts are multiples of four, so that the rings reach the full width on both axes.
TEST(ArtKit, PrimitivesAreCentredWithThePromisedSize) {
  for (const Shape& s : Shapes()) {
    const Bounds& b = s.mesh->bounds();
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(b.size()[k], s.size[k], 0.02f) << s.name << " axis " << k;
      EXPECT_NEAR(b.center[k], 0.0f, 0.02f) << s.name << " axis " << k;
    }
  }
}

TEST(ArtKit, RobotHasEveryJointAndTakesASkinInOneCall) {
  Engine engine;
  GameObject& robot = engine.Instantiate(RobotPrefab(), Vec3(0), Identity());
  for (const char* joint : kRobotJoints) EXPECT_NE(robot.transform().FindDeep(joint), nullptr) << joint;
  // Turning a joint moves the parts below it and nothing else.
  Transform* hand = robot.transform().FindDeep("Hand");
  Transform* head = robot.transform().FindDeep("Helmet");
  ASSERT_TRUE(hand && head);
  Vec3 handBefore = hand->position(), headBefore = head->position();
  robot.transform().FindDeep("LeftUpperArm")->SetLocalEulerAngles(Vec3(90, 0, 0));
  EXPECT_GT(glm::length(hand->position() - handBefore), 0.3f);
  EXPECT_LT(glm::length(head->position() - headBefore), 1e-5f);

  Material* plate = robot.transform().FindDeep("Torso")->gameObject().GetComponent<MeshRenderer>()->MaterialFor(0);
  EXPECT_EQ(plate, palette::RobotRed().get());
  SetSkin(robot, {palette::RobotBlue(), palette::Steel(), palette::Glow()});
  plate = robot.transform().FindDeep("Torso")->gameObject().GetComponent<MeshRenderer>()->MaterialFor(0);
  EXPECT_EQ(plate, palette::RobotBlue().get());
}

TEST(ArtKit, PartsInheritTheLayerAndStandOnTheirParent) {
  Engine engine;
  GameObject& root = engine.CreateObject("Root");
  root.SetLayer(9);
  root.transform().SetPosition(Vec3(10, 0, 0));
  GameObject& arm = Part(root, "Arm", shapes::Box(), palette::Steel(), Vec3(0, 1, 0), Vec3(0, 90, 0), Vec3(2, 1, 1));
  GameObject& tip = Pivot(arm, "Tip", Vec3(0, 0, 1));
  EXPECT_EQ(arm.layer(), 9);
  EXPECT_EQ(tip.layer(), 9);
  EXPECT_EQ(root.transform().Find("Arm/Tip"), &tip.transform());
  EXPECT_EQ(tip.GetComponent<MeshRenderer>(), nullptr);
  // A yaw of 90 turns the arm's +Z into +X: the tip sits one unit further along world X.
  Vec3 p = tip.transform().position();
  EXPECT_NEAR(p.x, 11.0f, 1e-4f);
  EXPECT_NEAR(p.y, 1.0f, 1e-4f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace mech::content::art
