/*
 * Runs tweens against one card under a canvas and checks which target each tween belongs to and
 * what values it writes. The fixture builds the canvas, card, rect and image before each test, so
 * the tests start from the same state. A test starts its tweens first, then advances engine time
 * through Frame or Run, and reads the result back from the components.
 */
#include "platform/ui/ui.h"
#include "tween_fixture.h"

namespace mech {
namespace {

class UiTweenTest : public TweenTest {
 protected:
  UiTweenTest() {
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    element = &engine.CreateObject("Card", &canvas.transform());
    rect = &element->AddComponent<RectTransform>();
    image = &element->AddComponent<Image>();
  }
  GameObject* element = nullptr;
  RectTransform* rect = nullptr;
  Image* image = nullptr;
};

// An element's slides, scales and turns are one target; its fades are the graphic's.
TEST_F(UiTweenTest, KillingAnElementStopsItsMotionButNotItsFades) {
  Tween slide = Tween::AnchorPosY(*rect, -50.0f, 1.0f);
  Tween scale = Tween::Scale(element->transform(), 2.0f, 1.0f);
  Tween turn = Tween::LocalRotate(element->transform(), {0, 0, 15}, 1.0f);
  Tween fade = Tween::Fade(*image, 0.0f, 1.0f);
  EXPECT_EQ(Tween::Kill(rect), 3);
  for (Tween* t : {&slide, &scale, &turn}) EXPECT_FALSE(t->IsActive());
  EXPECT_TRUE(fade.IsActive());
  EXPECT_EQ(Tween::Kill(*image), 1);
}

TEST_F(UiTweenTest, SnappedSlidesMoveInWholePixels) {
  Tween::AnchorPos(*rect, {10, -7}, 1.0f, /*snapping=*/true).SetEase(Ease::Linear);
  // Ten frames of 0.033 s cover about a third of the tween, so raw values such as 3.3 would show
  // up here if snapping failed.
  for (int i = 0; i < 10; i++) {
    engine.Frame(0.033);
    Vec2 p = rect->anchoredPosition();
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_EQ(p.y, std::round(p.y));
  }
  Run(1.0);
  EXPECT_EQ(rect->anchoredPosition(), Vec2(10, -7));
}

TEST_F(UiTweenTest, AnAnchorShakeStaysInThePlaneAndSettles) {
  rect->SetAnchoredPosition3D({100, 200, 5});
  bool moved = false;
  Tween::ShakeAnchorPos(*rect, 0.5f, 20.0f, 10, 90.0f).OnUpdate([&] {
    Vec3 p = rect->anchoredPosition3D();
    // The flag latches, because the shake is back at its start by the time the test can look.
    moved = moved || glm::length(Vec2(p) - Vec2(100, 200)) > 1.0f;
    EXPECT_FLOAT_EQ(p.z, 5.0f);
  });
  Run(0.6);
  EXPECT_TRUE(moved);
  EXPECT_EQ(rect->anchoredPosition3D(), Vec3(100, 200, 5));
}

TEST_F(UiTweenTest, FadesOfGraphicsAndGroupsKeepTheColour) {
  image->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
  auto& group = element->AddComponent<CanvasGroup>();
  Tween::Fade(*image, 0.0f, 1.0f).SetEase(Ease::Linear);
  Tween::Fade(group, 0.5f, 1.0f).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
  // Halfway from 1 to 0.5 is 0.75; the drawn alpha below is the product, 0.5 * 0.75 = 0.375.
  EXPECT_NEAR(group.alpha, 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(image->color.g, 0.4f);
  EXPECT_NEAR(image->RenderColor().a, 0.375f, 1e-4f);
}

}  // namespace
}  // namespace mech
