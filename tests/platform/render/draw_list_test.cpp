// The draw list of a camera pass: culling by cached world boxes, instance batches, level of
// detail and the near-to-far order of opaque draws.
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/core/runtime.h"
#include "platform/render/lod_group.h"
#include "platform/render/render_world.h"

namespace mech {
namespace {

MeshPtr Cube(const char* name = "Cube") {
  auto m = std::make_shared<Mesh>(name);
  for (int i = 0; i < 8; i++) m->AddVertex(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f), kUp);
  m->AddTriangle(0, 1, 2);
  m->RecalculateBounds();
  return m;
}

// The middle of a batching cell, so that a few units either way stay in it.
const Vec3 kAt{32.0f, 0.0f, 0.0f};

class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(800, 600, 96.0f);
    GameObject& go = engine.CreateObject("Cam");
    go.transform().SetPosition(kAt);
    camera = &go.AddComponent<Camera>();
    camera->farClipPlane = 500.0f;
  }
  MeshRenderer& Put(const std::string& name, const Vec3& at, MeshPtr mesh, MaterialPtr material,
                    const Vec3& scale = Vec3(1.0f)) {
    GameObject& go = engine.CreateObject(name);
    go.transform().SetPosition(kAt + at);
    go.transform().SetLocalScale(scale);
    return go.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  }
  const DrawList& Build(DrawListOptions options = {}) {
    builder.Build(engine.System<RenderWorld>(), *camera, options, list);
    return list;
  }
  std::vector<std::string> VisibleNames() {
    Build();
    std::vector<std::string> names;
    for (MeshRenderer* r : list.visible) names.push_back(r->name());
    std::sort(names.begin(), names.end());
    return names;
  }
  Engine engine;
  Camera* camera = nullptr;
  DrawListBuilder builder;
  DrawList list;
};

// The fault to catch: a box kept from before a move culls an object that is now in view (or
// keeps drawing one that left it).
TEST_F(DrawListTest, CachedBoxesFollowEveryKindOfMove) {
  auto mat = Material::Make("M", Vec4(1));
  GameObject& parent = engine.CreateObject("Parent");
  parent.transform().SetPosition(kAt + Vec3(0, 0, -50));  // behind the camera
  GameObject& child = engine.CreateObject("Child", &parent.transform());
  MeshRenderer& r = child.AddComponent<MeshRenderer>(Cube(), mat);
  MeshRenderer& other = Put("Other", Vec3(0, 0, 10), Cube(), mat);
  EXPECT_EQ(VisibleNames(), std::vector<std::string>{"Other"});

  struct Step {
    const char* what;
    std::function<void()> move;
    bool childVisible;
  };
  const Step steps[] = {
      {"the parent moves in front", [&] { parent.transform().SetPosition(kAt + Vec3(0, 0, 20)); }, true},
      {"the child moves aside, out of view", [&] { child.transform().SetLocalPosition(Vec3(400, 0, 0)); }, false},
      {"the parent turns it back into view", [&] { parent.transform().SetRotation(FromEuler(Vec3(0, -90, 0))); }, true},
      {"re-parented under a far object",
       [&] {
         child.transform().SetParent(&other.transform(), false);
         child.transform().SetLocalPosition(Vec3(0));
         other.transform().SetPosition(kAt + Vec3(0, 0, -30));
       },
       false},
      {"a new mesh far off its origin",
       [&] {
         other.transform().SetPosition(kAt + Vec3(0, 0, 10));
         auto far = Cube("Far");
         for (Vec3& p : far->positions) p += Vec3(0, 0, -60);
         far->RecalculateBounds();
         r.mesh = far;
       },
       false},
      {"the mesh edited back in place",
       [&] {
         for (Vec3& p : r.mesh->positions) p += Vec3(0, 0, 60);
         r.mesh->RecalculateBounds();
         r.mesh->MarkChanged();
       },
       true},
  };
  for (const Step& s : steps) {
    s.move();
    std::vector<std::string> names = VisibleNames();
    bool seen = std::find(names.begin(), names.end(), "Child") != names.end();
    EXPECT_EQ(seen, s.childVisible) << s.what;
    // The kept box is the one worked out from scratch.
    const Bounds& kept = r.worldBounds();
    Bounds fresh;
    Mat4 m = r.transform().localToWorldMatrix();
    const Bounds& local = r.mesh->bounds();
    for (int i = 0; i < 8; i++)
      fresh.Encapsulate(
          Vec3(m * Vec4(local.center + local.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1), 1.0f)));
    EXPECT_NEAR(glm::length(kept.center - fresh.center), 0.0f, 1e-3f) << s.what;
    EXPECT_NEAR(glm::length(kept.extents - fresh.extents), 0.0f, 1e-3f) << s.what;
  }
}

TEST_F(DrawListTest, BatchesShareMeshAndLookAndKeepEachInstancesTransform) {
  auto cube = Cube(), other = Cube("Other");
  auto red = Material::Make("Red", Vec4(1, 0, 0, 1));
  auto alsoRed = Material::Make("RedCopy", Vec4(1, 0, 0, 1));  // another object, the same look
  auto glowing = Material::Make("Glow", Vec4(1, 0, 0, 1));
  glowing->emission = Vec3(1.0f);
  MeshRenderer& a = Put("A", Vec3(0, 0, 10), cube, red);
  MeshRenderer& b = Put("B", Vec3(3, 1, 12), cube, alsoRed, Vec3(2, 3, 4));
  MeshRenderer& c = Put("C", Vec3(-3, 0, 14), cube, red);
  Put("OtherMesh", Vec3(0, 2, 11), other, red);
  Put("OtherLook", Vec3(0, -2, 11), cube, glowing);
  // A hit flash on an own copy changes only the colour: it stays in the batch, in its colour.
  c.material()->color = Vec4(1, 1, 1, 1);

  const DrawList& l = Build();
  ASSERT_EQ(l.opaque.size(), 3u);
  const DrawBatch* shared = nullptr;
  for (const DrawBatch& batch : l.opaque)
    if (batch.instanceCount == 3) shared = &batch;
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->renderer->mesh, cube);
  // Near to far inside the batch, each with its own matrix, colour and pattern scale.
  const MeshRenderer* expected[] = {&a, &b, &c};
  for (uint32_t i = 0; i < 3; i++) {
    const InstanceData& d = l.instances[shared->firstInstance + i];
    const MeshRenderer& r = *expected[i];
    EXPECT_EQ(d.model, r.transform().localToWorldMatrix()) << r.name();
    EXPECT_EQ(Vec3(d.pattern), r.transform().lossyScale()) << r.name();
  }
  EXPECT_EQ(l.instances[shared->firstInstance + 2].color, Vec4(1, 1, 1, 1));
  EXPECT_EQ(l.instances[shared->firstInstance].color, Vec4(1, 0, 0, 1));

  // Without instancing every sub-mesh is its own draw, and nothing is lost.
  DrawListOptions off;
  off.instancing = false;
  const DrawList& single = Build(off);
  EXPECT_EQ(single.opaque.size(), 5u);
  for (const DrawBatch& batch : single.opaque) EXPECT_EQ(batch.instanceCount, 1u);
}

// Walls of two buildings in different colours are one draw, and each keeps its colours; what the
// instanced program cannot take per instance (the mesh, the pattern's kind, lighting, glow, the
// side of the per-vertex line) still splits.
TEST_F(DrawListTest, PatternColoursTravelPerInstanceSoOnlyTheLookSplitsABatch) {
  auto box = Cube("Box");
  auto facade = [](const char* name, const Vec4& wall, const Vec4& glass) {
    auto m = Material::Make(name, Vec4(1));
    m->texture = ProceduralTexture::Windows;
    m->textureColorA = wall;
    m->textureColorB = glass;
    m->textureScale = 1.0f / 3.0f;
    return m;
  };
  const Vec4 terracotta(0.78f, 0.41f, 0.3f, 1), teal(0.24f, 0.61f, 0.6f, 1), pale(0.98f, 0.89f, 0.66f, 1),
      dark(0.16f, 0.24f, 0.35f, 1);
  struct Case {
    const char* what;
    std::function<MaterialPtr()> second;  // the second building's walls; the first's are terracotta
    MeshPtr secondMesh;
    float secondDistance;
    size_t batches;
  };
  auto other = [&](auto change) {
    return [=] {
      auto m = facade("Other", teal, dark);
      change(*m);
      return m;
    };
  };
  const Case cases[] = {
      {"other colours", other([](Material&) {}), box, 12.0f, 1},
      {"another storey height too", other([](Material& m) { m.textureScale = 0.5f; }), box, 12.0f, 1},
      {"another mesh", other([](Material&) {}), Cube("OtherBox"), 12.0f, 2},
      {"another pattern", other([](Material& m) { m.texture = ProceduralTexture::Stripes; }), box, 12.0f, 2},
      {"unlit", other([](Material& m) { m.unlit = true; }), box, 12.0f, 2},
      {"glowing", other([](Material& m) { m.emission = Vec3(0.2f); }), box, 12.0f, 2},
      {"beyond the per-vertex line", other([](Material&) {}), box, 50.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine fresh;
    GameObject& cam = fresh.CreateObject("Cam");
    cam.transform().SetPosition(kAt);
    Camera& view = cam.AddComponent<Camera>();
    view.farClipPlane = 500.0f;
    auto put = [&](const char* name, const Vec3& at, MeshPtr mesh, MaterialPtr m) -> MeshRenderer& {
      GameObject& go = fresh.CreateObject(name);
      go.transform().SetPosition(kAt + at);
      return go.AddComponent<MeshRenderer>(std::move(mesh), std::move(m));
    };
    // Both in one near cell (kAt is on a near cell's edge).
    MeshRenderer& first = put("First", Vec3(-6, 0, 10), box, facade("Terracotta", terracotta, pale));
    MeshRenderer& second = put("Second", Vec3(-2, 0, c.secondDistance), c.secondMesh, c.second());
    DrawListOptions options;
    options.perVertexFrom = 45.0f;
    DrawList l;
    builder.Build(fresh.System<RenderWorld>(), view, options, l);
    ASSERT_EQ(l.opaque.size(), c.batches);
    // Whether batched or not, each instance carries its own material's colours and scale.
    for (const DrawBatch& b : l.opaque)
      for (uint32_t i = 0; i < b.instanceCount; i++) {
        const InstanceData& d = l.instances[b.firstInstance + i];
        MeshRenderer& r = d.model == first.transform().localToWorldMatrix() ? first : second;
        EXPECT_EQ(d.patternA, r.material()->textureColorA) << r.name();
        EXPECT_EQ(d.patternB, r.material()->textureColorB) << r.name();
        EXPECT_EQ(d.pattern.w, r.material()->textureScale) << r.name();
      }
    if (c.batches == 1) {
      EXPECT_EQ(l.opaque[0].instanceCount, 2u);
      EXPECT_EQ(l.instances[0].patternA, terracotta);  // the nearer first
      EXPECT_EQ(l.instances[1].patternA, teal);
    }
  }
}

// A batch's nearest point is its nearest instance's, not the box round all of them: two walls
// either side of the camera's line of sight span a box that reaches nearer than either.
TEST_F(DrawListTest, ABatchIsAsNearAsItsNearestInstance) {
  auto cube = Cube();
  auto mat = Material::Make("M", Vec4(1));
  Put("Left", Vec3(-8, 0, 20), cube, mat);
  Put("Right", Vec3(8, 0, 21), cube, mat);
  const DrawList& l = Build();
  ASSERT_EQ(l.opaque.size(), 1u);
  const Vec3 cam = camera->transform().position();
  ASSERT_EQ(l.visible.size(), 2u);
  const float nearest = std::min(DrawListBuilder::NearestDistance(l.visible[0]->worldBounds(), cam),
                                 DrawListBuilder::NearestDistance(l.visible[1]->worldBounds(), cam));
  EXPECT_NEAR(nearest, glm::length(Vec2(7.5f, 19.5f)), 1e-3f);
  EXPECT_NEAR(l.opaque[0].nearestDistance, nearest, 1e-4f);
  // The box round both reaches straight ahead, 19.5 units off.
  EXPECT_NEAR(DrawListBuilder::NearestDistance(l.opaque[0].bounds, cam), 19.5f, 1e-3f);
}

// A renderer leaving the render world gives its place to the last one, so the world's list changes
// order as things are switched off and on; what is drawn, and in what order, must not.
TEST_F(DrawListTest, TheListDoesNotDependOnTheOrderRenderersWereEnabledIn) {
  auto cube = Cube(), other = Cube("Other");
  auto red = Material::Make("Red", Vec4(1, 0, 0, 1)), blue = Material::Make("Blue", Vec4(0, 0, 1, 1));
  auto glass = Material::Make("Glass", Vec4(1, 1, 1, 0.5f));
  glass->transparent = true;
  std::vector<MeshRenderer*> all;
  // Mirror images left and right of the camera are at the same distance: ties to break.
  for (int i = 0; i < 6; i++)
    for (float side : {-1.0f, 1.0f}) {
      const std::string name = std::string(side < 0 ? "L" : "R") + std::to_string(i);
      const MaterialPtr& m = i == 4 ? glass : i % 2 ? blue : red;
      all.push_back(&Put(name, Vec3(side * (2.0f + i), 0, 10.0f + 2.0f * (i / 2)), i == 3 ? other : cube, m));
    }
  auto describe = [&](bool instancing) {
    DrawListOptions options;
    options.instancing = instancing;
    const DrawList& l = Build(options);
    std::vector<std::string> out;
    for (const DrawBatch& b : l.opaque) {
      std::string batch = b.renderer->mesh->name + ":";
      for (uint32_t i = 0; i < b.instanceCount; i++) {
        const InstanceData& d = l.instances[b.firstInstance + i];
        for (MeshRenderer* r : all)
          if (r->transform().localToWorldMatrix() == d.model) batch += " " + r->name();
        batch += d.color.r > 0.5f ? " red" : " blue";
      }
      out.push_back(batch);
    }
    for (const DrawItem& d : l.transparent) out.push_back("transparent " + d.renderer->name());
    return out;
  };
  const std::vector<std::string> before = describe(true), beforeSingle = describe(false);
  const std::vector<MeshRenderer*> listedBefore = engine.System<RenderWorld>().renderers();
  // Off and on again in another order: every one leaves from the middle of the list.
  for (size_t i : {3u, 0u, 7u, 10u, 5u}) all[i]->SetEnabled(false);
  for (size_t i : {10u, 3u, 5u, 0u, 7u}) all[i]->SetEnabled(true);
  ASSERT_NE(engine.System<RenderWorld>().renderers(), listedBefore) << "the list should have changed order";
  EXPECT_EQ(describe(true), before);
  EXPECT_EQ(describe(false), beforeSingle);
  // The cubes in one batch (red and blue per instance), the other mesh in another, then the glass.
  EXPECT_EQ(before.size(), 4u);
  EXPECT_EQ(beforeSingle.size(), 12u);
}

TEST_F(DrawListTest, BatchesSplitByCellAndHandedness) {
  auto cube = Cube();
  auto mat = Material::Make("M", Vec4(1));
  Put("Near", Vec3(1, 0, 10), cube, mat);
  Put("NearToo", Vec3(-1, 0, 12), cube, mat);
  Put("Mirrored", Vec3(0, 0, 11), cube, mat, Vec3(-1, 1, 1));
  Put("NextCell", Vec3(0, 0, 90), cube, mat);
  const DrawList& l = Build();
  ASSERT_EQ(l.opaque.size(), 3u);
  EXPECT_EQ(l.opaque[0].instanceCount, 2u);
  EXPECT_FALSE(l.opaque[0].mirrored);
  EXPECT_TRUE(l.opaque[1].mirrored);
  EXPECT_EQ(l.opaque[2].instanceCount, 1u);
  EXPECT_EQ(l.opaque[2].renderer->name(), "NextCell");
}

TEST_F(DrawListTest, OpaqueNearToFarFlatLastTransparentFarToNear) {
  auto mat = Material::Make("M", Vec4(1));
  auto glass = Material::Make("Glass", Vec4(1, 1, 1, 0.5f));
  glass->transparent = true;
  // Each its own mesh, so that each is a batch of one.
  Put("Far", Vec3(0, 0, 80), Cube(), mat);
  Put("Road", Vec3(0, -2, 6), Cube(), mat, Vec3(20, 0.1f, 20));  // flat: after what stands on it
  Put("Near", Vec3(0, 0, 5), Cube(), mat);
  Put("Middle", Vec3(0, 0, 30), Cube(), mat);
  Put("Wall", Vec3(0, 0, 40), Cube(), mat, Vec3(30, 30, 30));  // its centre is far, its face near
  Put("GlassNear", Vec3(0, 0, 8), Cube(), glass);
  Put("GlassFar", Vec3(0, 0, 60), Cube(), glass);
  const DrawList& l = Build();
  std::vector<std::string> opaque, transparent;
  for (const DrawBatch& b : l.opaque) opaque.push_back(b.renderer->name());
  for (const DrawItem& d : l.transparent) transparent.push_back(d.renderer->name());
  EXPECT_EQ(opaque, (std::vector<std::string>{"Near", "Wall", "Middle", "Far", "Road"}));
  EXPECT_EQ(transparent, (std::vector<std::string>{"GlassFar", "GlassNear"}));
}

TEST(LODGroupTest, LevelByShareOfTheScreen) {
  LODGroup group;
  group.lods = {{0.3f, {}}, {0.1f, {}}, {0.02f, {}}};
  struct Case {
    float share;
    int level;
  };
  const Case cases[] = {{1.0f, 0}, {0.3f, 0}, {0.29f, 1}, {0.1f, 1}, {0.05f, 2}, {0.02f, 2}, {0.019f, -1}, {0.0f, -1}};
  for (const Case& c : cases) EXPECT_EQ(group.LevelFor(c.share), c.level) << c.share;

  // A 10-unit object 10 units away through 90 degrees fills half the height; twice as far, a quarter.
  EXPECT_NEAR(LODGroup::ScreenRelativeHeight(10.0f, 10.0f, 90.0f), 0.5f, 1e-4f);
  EXPECT_NEAR(LODGroup::ScreenRelativeHeight(10.0f, 20.0f, 90.0f), 0.25f, 1e-4f);
  EXPECT_NEAR(LODGroup::ScreenRelativeHeight(10.0f, 20.0f, 60.0f), 10.0f / (40.0f * std::tan(glm::radians(30.0f))),
              1e-4f);
}

// Levels that hand over by pixels go by the height of the target drawn into: at half the render
// scale a group is half the pixels at the same share, so it steps down at half the distance.
TEST(LODGroupTest, LevelByPixelsOfTheTargetDrawnInto) {
  LODGroup group;
  group.lods = {{0.0f, {}, 32.0f}, {0.05f, {}, 3.0f}};
  struct Case {
    float share, viewPixels;
    int level;
  };
  const Case cases[] = {
      {0.05f, 720.0f, 0},    // 36 pixels
      {0.05f, 360.0f, 1},    // 18
      {0.1f, 360.0f, 0},     // 36
      {0.0889f, 360.0f, 0},  // 32.004
      {0.088f, 360.0f, 1},   // 31.7
      {0.04f, 720.0f, -1},   // 28.8 pixels, but under the far level's share
      {0.2f, 10.0f, -1},     // 2 pixels of a tiny view
      {0.05f, 0.0f, 0},      // no target height: the shares alone
  };
  for (const Case& c : cases)
    EXPECT_EQ(group.LevelFor(c.share, c.viewPixels), c.level) << c.share << " of " << c.viewPixels;
}

TEST_F(DrawListTest, LevelOfDetailDrawsTheRenderersOfTheChosenLevel) {
  auto mat = Material::Make("M", Vec4(1));
  GameObject& building = engine.CreateObject("Building");
  auto part = [&](const char* name) -> MeshRenderer& {
    GameObject& go = engine.CreateObject(name, &building.transform());
    return go.AddComponent<MeshRenderer>(Cube(), mat);
  };
  MeshRenderer& walls = part("Walls");
  MeshRenderer& clutter = part("RoofClutter");
  MeshRenderer& box = part("Impostor");
  auto& lod = building.AddComponent<LODGroup>();
  lod.size = 10.0f;
  lod.SetLODs({{0.25f, {&walls, &clutter}}, {0.05f, {&walls}}, {0.01f, {&box}}});
  camera->fieldOfView = 90.0f;  // share = 10 / (2 * distance)
  struct Case {
    float distance;
    std::vector<std::string> drawn;
  };
  const Case cases[] = {
      {10.0f, {"RoofClutter", "Walls"}},  // 0.5
      {19.0f, {"RoofClutter", "Walls"}},  // 0.26
      {21.0f, {"Walls"}},                 // 0.24
      {99.0f, {"Walls"}},                 // 0.05
      {120.0f, {"Impostor"}},             // 0.04
      {499.0f, {"Impostor"}},             // 0.01
      {450.0f, {"Impostor"}},
  };
  for (const Case& c : cases) {
    building.transform().SetPosition(kAt + Vec3(0, 0, c.distance));
    EXPECT_EQ(VisibleNames(), c.drawn) << c.distance;
  }
  camera->farClipPlane = 2000.0f;
  building.transform().SetPosition(kAt + Vec3(0, 0, 600.0f));  // 0.008: below the last level
  EXPECT_EQ(VisibleNames(), std::vector<std::string>{});
  // A switched-off group hides nothing; a destroyed one lets its renderers draw at any distance.
  lod.SetEnabled(false);
  EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"Impostor", "RoofClutter", "Walls"}));
  lod.SetEnabled(true);
  engine.Destroy(&lod);
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"Impostor", "RoofClutter", "Walls"}));
  EXPECT_EQ(walls.lodGroup(), nullptr);
}

}  // namespace
}  // namespace mech
