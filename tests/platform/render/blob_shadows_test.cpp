// Blob shadows as the window's pass works them out: one per model, on the ground found below it,
// and the same to the last bit whatever order the render world lists the renderers in.
#include "platform/render/blob_shadows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_world.h"

namespace mech {
namespace {

MeshPtr Cube() {
  auto m = std::make_shared<Mesh>("Cube");
  for (int i = 0; i < 8; i++) m->AddVertex(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f), kUp);
  m->AddTriangle(0, 1, 2);
  m->RecalculateBounds();
  return m;
}

class BlobShadowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(800, 600, 96.0f);
    GameObject& cam = engine.CreateObject("Cam");
    cam.transform().SetPosition({0, 6, -14});
    cam.transform().LookAt(Vec3(0, 0, 0));
    camera = &cam.AddComponent<Camera>();
    // A ground slab whose top is at 0.3, and open ground (y = 0) past x = 4.
    GameObject& ground = engine.CreateObject("Ground");
    ground.transform().SetPosition({-6, -0.2f, 0});
    ground.AddComponent<BoxCollider>(Vec3(20, 1, 40));
  }
  // A model of awkwardly placed parts under a root that draws too (so the root is the model).
  void Model(const std::string& name, const Vec3& at, int parts, std::mt19937& rng) {
    // Parts stay above the root's own cube, whose bottom is the model's: 0.5 below `at`.
    std::uniform_real_distribution<float> offset(-0.9f, 0.9f), rise(0.4f, 1.3f), size(0.13f, 0.77f);
    GameObject& root = engine.CreateObject(name);
    root.transform().SetPosition(at);
    root.transform().SetEulerAngles({0, 17.0f * static_cast<float>(parts), 0});
    renderers.push_back(&root.AddComponent<MeshRenderer>(Cube(), material));
    for (int i = 0; i < parts; i++) {
      GameObject& part = engine.CreateObject(name + "Part" + std::to_string(i), &root.transform());
      part.transform().SetLocalPosition({offset(rng), rise(rng), offset(rng)});
      part.transform().SetLocalScale({size(rng), size(rng), size(rng)});
      part.transform().SetLocalEulerAngles({0, 31.0f * static_cast<float>(i), 0});
      renderers.push_back(&part.AddComponent<MeshRenderer>(Cube(), material));
    }
  }
  std::vector<BlobShadow> Blobs() {
    builder.Build(engine.System<RenderWorld>(), *camera, {}, list);
    std::vector<BlobShadow> out;
    GatherBlobShadows(engine, *camera, 600.0f, list, engine.System<RenderWorld>().settings(), nullptr, out);
    return out;
  }
  // Every renderer off, then on again in `order`: the render world lists them in another order.
  void Relist(const std::vector<size_t>& order) {
    for (MeshRenderer* r : renderers) r->SetEnabled(false);
    for (size_t i : order) renderers[i]->SetEnabled(true);
  }
  Engine engine;
  Camera* camera = nullptr;
  MaterialPtr material = Material::Make("Grey", Vec4(0.5f));
  std::vector<MeshRenderer*> renderers;
  DrawListBuilder builder;
  DrawList list;
};

bool SameBits(const std::vector<BlobShadow>& a, const std::vector<BlobShadow>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    const float x[] = {a[i].center.x, a[i].center.y, a[i].center.z, a[i].half.x, a[i].half.y, a[i].fade};
    const float y[] = {b[i].center.x, b[i].center.y, b[i].center.z, b[i].half.x, b[i].half.y, b[i].fade};
    if (std::memcmp(x, y, sizeof x) != 0) return false;
  }
  return true;
}

TEST_F(BlobShadowsTest, OneBlobPerModelOnTheGroundBelowIt) {
  std::mt19937 rng(7);
  Model("OnSlab", {-2.0f, 0.8f, 0.0f}, 3, rng);
  Model("OnOpenGround", {6.0f, 0.5f, 1.0f}, 2, rng);
  Model("Aloft", {0.0f, 7.0f, 3.0f}, 1, rng);  // 6.2 above the slab: too high for a blob
  const std::vector<BlobShadow> blobs = Blobs();
  ASSERT_EQ(blobs.size(), 2u);
  // Ordered by where they stand: the slab's model first (the lower x).
  EXPECT_NEAR(blobs[0].center.y, 0.32f, 1e-3f);
  EXPECT_NEAR(blobs[1].center.y, 0.02f, 1e-3f);
  EXPECT_LT(blobs[0].center.x, 0.0f);
  EXPECT_GT(blobs[1].center.x, 4.0f);
  for (const BlobShadow& b : blobs) {
    EXPECT_GT(b.half.x, 0.15f);
    EXPECT_GT(b.fade, 0.8f);  // standing on the ground: nearly full strength
  }
}

// The box round a model's parts, the ray cast from under it and the order of the blobs must not
// follow the order the renderers are listed in, which changes as renderers are switched off and on.
TEST_F(BlobShadowsTest, BlobsDoNotDependOnTheOrderRenderersAreListedIn) {
  std::mt19937 rng(11);
  for (int m = 0; m < 6; m++)
    Model("Model" + std::to_string(m), {-5.0f + 2.1f * static_cast<float>(m), 0.8f, 0.7f * static_cast<float>(m)}, 9,
          rng);
  const std::vector<BlobShadow> first = Blobs();
  ASSERT_EQ(first.size(), 6u);
  std::vector<size_t> order(renderers.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = i;
  for (int round = 0; round < 8; round++) {
    const std::vector<MeshRenderer*> listed = engine.System<RenderWorld>().renderers();
    std::shuffle(order.begin(), order.end(), rng);
    Relist(order);
    ASSERT_NE(engine.System<RenderWorld>().renderers(), listed) << "the list should have changed order";
    EXPECT_TRUE(SameBits(Blobs(), first)) << "round " << round;
  }
}

}  // namespace
}  // namespace mech
