// What the occluders hide from a camera: only what is wholly behind them, never anything that
// shows past an edge, through a gap or in front of the near plane.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/render/occluder.h"
#include "platform/render/occlusion_buffer.h"
#include "platform/render/render_world.h"

namespace mech {
namespace {

struct Box {
  Vec3 center;
  Vec3 size;
};

Mat4 BoxMatrix(const Box& b) { return glm::scale(glm::translate(Mat4(1.0f), b.center), b.size); }
Bounds BoundsOf(const Box& b) { return Bounds{b.center, b.size * 0.5f, false}; }

class OcclusionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(1280, 720, 96.0f);
    GameObject& go = engine.CreateObject("Cam");
    camera = &go.AddComponent<Camera>();  // at the origin, looking along +Z
  }
  bool MayBeVisible(const std::vector<Box>& occluders, const Box& box) {
    OcclusionBuffer buffer;
    buffer.Begin(camera->worldToCameraMatrix(), camera->projectionMatrix(), camera->nearClipPlane, camera->aspect());
    for (const Box& o : occluders) buffer.AddOccluder(BoxMatrix(o));
    buffer.Finish();
    return buffer.MayBeVisible(BoundsOf(box));
  }
  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(OcclusionTest, HidesOnlyWhatIsWhollyBehindTheOccluders) {
  const Box wall{{0, 0, 20}, {20, 10, 1}};  // x -10..10, y -5..5, its face at z 19.5
  // Two walls with a slit between them a fraction of a buffer cell wide.
  const std::vector<Box> slit = {{{-5.05f, 0, 20}, {10, 10, 1}}, {{5.05f, 0, 20}, {10, 10, 1}}};
  // A long wall beside the camera, from behind it to far ahead: the near plane cuts it.
  const Box side{{2, 0, 20}, {2, 10, 60}};
  struct Case {
    const char* what;
    std::vector<Box> occluders;
    Box box;
    bool visible;
  };
  const Case cases[] = {
      {"wholly behind the wall", {wall}, {{0, 0, 40}, {2, 2, 2}}, false},
      {"behind, near the wall's corner", {wall}, {{-17, 8, 40}, {2, 1, 2}}, false},
      {"just behind the wall", {wall}, {{0, 0, 21.5f}, {4, 4, 1}}, false},
      {"peeking over the top", {wall}, {{0, 10, 40}, {2, 2, 2}}, true},
      {"past the side edge", {wall}, {{21, 0, 40}, {2, 2, 2}}, true},
      {"in front of the wall", {wall}, {{0, 0, 10}, {2, 2, 2}}, true},
      {"the wall itself", {wall}, wall, true},
      {"straddling the near plane", {wall}, {{0, 0, 0.3f}, {1, 1, 1}}, true},
      {"behind the camera's own wall", {{{0, 0, 0}, {100, 100, 100}}}, {{0, 0, 40}, {2, 2, 2}}, true},
      {"behind a slit between two walls", slit, {{0, 0, 40}, {0.1f, 2, 0.1f}}, true},
      {"behind the walls, off the slit", slit, {{4, 0, 40}, {0.1f, 2, 0.1f}}, false},
      {"behind a wall the near plane cuts", {side}, {{10, 0, 20}, {2, 2, 2}}, false},
      {"between the camera and that wall", {side}, {{0.5f, 0, 5}, {0.4f, 0.4f, 0.4f}}, true},
      // The face 0.7 away, inside the skin past the near plane where a real mesh standing proud
      // of the box would be clipped open.
      {"behind a face just past the near plane", {{{0, 0, 5.35f}, {20, 10, 9.3f}}}, {{0, 0, 20}, {2, 2, 2}}, true},
      {"nothing to hide it", {}, {{0, 0, 40}, {2, 2, 2}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(MayBeVisible(c.occluders, c.box), c.visible) << c.what;
}

TEST_F(OcclusionTest, CoversACellOnlyWhereTheBoxCoversAllOfIt) {
  OcclusionBuffer buffer;
  buffer.Begin(camera->worldToCameraMatrix(), camera->projectionMatrix(), camera->nearClipPlane, camera->aspect());
  buffer.AddOccluder(BoxMatrix({{0, 0, 20}, {20, 10, 1}}));
  buffer.Finish();
  ASSERT_EQ(buffer.width(), OcclusionBuffer::kWidth);
  ASSERT_EQ(buffer.height(), 144);  // the view's 16:9
  // Every covered cell's centre, and its corners, lie inside the wall's outline on the screen, and
  // its depth is no nearer than the wall's face.
  const Mat4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix();
  auto cellX = [&](const Vec3& p) {
    Vec4 c = clip * Vec4(p, 1.0f);
    return Vec2((c.x / c.w + 1.0f) * 0.5f * buffer.width(), (c.y / c.w + 1.0f) * 0.5f * buffer.height());
  };
  const Vec2 lo = cellX({-10, -5, 19.5f}), hi = cellX({10, 5, 19.5f});
  int covered = 0;
  for (int y = 0; y < buffer.height(); y++)
    for (int x = 0; x < buffer.width(); x++) {
      float d = buffer.DepthAt(x, y);
      bool inside = x >= lo.x && x + 1 <= hi.x && y >= lo.y && y + 1 <= hi.y;
      if (d > 0.0f) {
        covered++;
        EXPECT_TRUE(inside) << x << "," << y;
        EXPECT_LE(d, 1.0f / 19.5f * 1.0001f) << x << "," << y;
      } else if (x >= lo.x + 1 && x + 2 <= hi.x && y >= lo.y + 1 && y + 2 <= hi.y) {
        ADD_FAILURE() << "a cell well inside the outline is empty: " << x << "," << y;
      }
    }
  EXPECT_GT(covered, 100);
}

TEST_F(OcclusionTest, TheRenderWorldLeavesOutWhatActiveOccludersOnDrawnLayersHide) {
  auto cube = std::make_shared<Mesh>("Cube");
  for (int i = 0; i < 8; i++)
    cube->AddVertex(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f), kUp);
  cube->AddTriangle(0, 1, 2);
  cube->RecalculateBounds();
  GameObject& behind = engine.CreateObject("Behind");
  behind.transform().SetPosition({0, 0, 40});
  behind.AddComponent<MeshRenderer>(cube, Material::Make("M", Vec4(1)));
  GameObject& building = engine.CreateObject("Building");
  building.SetLayer(3);
  building.transform().SetPosition({0, 0, 20});
  building.AddComponent<Occluder>().AddBox(Vec3(0), Vec3(20, 10, 1));
  RenderWorld& world = engine.System<RenderWorld>();
  auto drawn = [&](bool occlusion) { return world.VisibleRenderers(*camera, occlusion).size(); };

  EXPECT_EQ(drawn(false), 1u);
  EXPECT_EQ(drawn(true), 0u);
  EXPECT_EQ(world.lastOccluded(), 1);
  camera->cullingMask = ~(1 << 3);  // the camera does not draw the building: it hides nothing
  EXPECT_EQ(drawn(true), 1u);
  camera->cullingMask = -1;
  building.SetActive(false);
  EXPECT_EQ(drawn(true), 1u);
  building.SetActive(true);
  building.transform().SetPosition({30, 0, 20});  // moved aside, its kept boxes follow
  EXPECT_EQ(drawn(true), 1u);
}

}  // namespace
}  // namespace mech
