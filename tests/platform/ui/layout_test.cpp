/*
 * Checks where UI elements end up on the 800 x 600 screen and how canvas scaling, canvas groups,
 * sprites and scrolling change their size, place and alpha. The tests set anchors, pivot, offset
 * and size on a rect and read back the screen rectangle, or a hit at a point, which takes in the
 * whole chain of parents. Offsets are in canvas units, and these equal pixels until a CanvasScaler
 * is added. The y axis points up.
 */
#include "ui_fixture.h"

namespace mech {
namespace {

// Compares the corners within a thousandth of a pixel, since the values come out of float
// transforms.
void ExpectRect(const UiRect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST_F(UiTest, AnElementSitsAtItsAnchorPlusItsOffset) {
  // The centre lands at (400 + 10, 300 + 20) = (410, 320), and half of 100 x 50 on either side
  // gives the corners below.
  auto& rt = *Box("A", {10, 20}, {100, 50}).GetComponent<RectTransform>();
  ExpectRect(rt.ScreenRect(), {360, 295}, {460, 345});
  // Anchored to the top-right corner, pivot at its own top-right.
  rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(1.0f);
  // The pivot now marks the top-right corner, so the maximum is (800 - 5, 600 - 5) and the box
  // extends left and down from it.
  rt.SetAnchoredPosition({-5, -5});
  ExpectRect(rt.ScreenRect(), {695, 545}, {795, 595});
}

TEST_F(UiTest, StretchedAnchorsFollowTheParentAndSizeDeltaIsTheMargin) {
  GameObject& panel = Box("Panel", {0, 0}, {400, 200});
  auto& child = *Box("Child", {0, 0}, {-20, -40}, &panel).GetComponent<RectTransform>();
  child.SetAnchors({0, 0}, {1, 1});
  // The panel spans (200, 200) to (600, 400). The negative size delta is added to its 400 x 200,
  // leaving 380 x 160 around the same centre.
  ExpectRect(child.ScreenRect(), {210, 220}, {590, 380});
  EXPECT_NEAR(child.rect().size().x, 380.0f, 1e-3f);
}

TEST_F(UiTest, ParentScaleAndRotationCarryIntoHitTesting) {
  GameObject& panel = Box("Panel", {0, 0}, {100, 100});
  ImageBox("Bar", {0, 0}, {200, 20}, &panel);  // wide and flat
  // The bar covers x 390 to 410 and y 200 to 400 once turned. Both points below would give the
  // opposite answer if the hit test ignored the parent's rotation.
  panel.transform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_EQ(HitName({400, 380}), "Bar");  // now tall and thin
  EXPECT_EQ(HitName({480, 300}), "none");
  panel.transform().SetLocalEulerAngles({0, 0, 0});
  // The rotation is cleared first, so scale alone is tested: the bar becomes 400 x 40, from x 200
  // to 600 and y 280 to 320.
  panel.transform().SetLocalScale(Vec3(2, 2, 1));
  EXPECT_EQ(HitName({590, 300}), "Bar");  // 400 px wide now
  EXPECT_EQ(HitName({400, 325}), "none");
}

TEST_F(UiTest, ElementsCanBePlacedOnAScreenPointAndMovedKeepingIt) {
  auto& scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler.referenceResolution = {400, 300};  // canvas units are two pixels
  GameObject& counter = Box("Counter", {-50, -50}, {40, 40});
  counter.GetComponent<RectTransform>()->anchorMin = counter.GetComponent<RectTransform>()->anchorMax = Vec2(1.0f);
  auto& coin = *Box("Coin", {0, 0}, {10, 10}).GetComponent<RectTransform>();
  coin.SetScreenPosition({120, 80});
  EXPECT_NEAR(coin.screenPosition().x, 120.0f, 1e-3f);
  EXPECT_NEAR(coin.screenPosition().y, 80.0f, 1e-3f);
  EXPECT_NEAR(coin.anchoredPosition().x, -140.0f, 1e-3f);  // (120 - 400) / 2
  // The parent changes from the canvas to the counter, which has another origin, so the anchored
  // offset has to be worked out again to hold the screen point.
  coin.SetParent(&counter.transform());
  EXPECT_NEAR(coin.screenPosition().x, 120.0f, 1e-3f);
  EXPECT_NEAR(coin.screenPosition().y, 80.0f, 1e-3f);
  // The counter's pivot is at x = 800 - 50 * 2 = 700, and a zero offset from the centre anchors
  // puts the coin there.
  coin.SetAnchoredPosition({0, 0});  // where a fly to the counter ends: on its pivot
  EXPECT_NEAR(coin.screenPosition().x, counter.GetComponent<RectTransform>()->screenPosition().x, 1e-3f);
}

struct ScalerCase {
  Vec2 reference;
  float match;
  float factor;
};

class CanvasScaling : public UiTest, public ::testing::WithParamInterface<ScalerCase> {};

// A match of 0 takes the width ratio and 1 the height ratio. In between they blend as powers, not
// as a plain average: ratios 2 and 1 at 0.5 give the square root of 2, about 1.414, not 1.5. When
// both ratios are 1, the match makes no difference.
TEST_P(CanvasScaling, TheScalerBlendsWidthAndHeightRatios) {
  auto& scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler.referenceResolution = GetParam().reference;
  scaler.matchWidthOrHeight = GetParam().match;
  EXPECT_NEAR(canvas->scaleFactor(), GetParam().factor, 1e-4f);
  // A 100-unit box is that many times 100 pixels, still centred.
  auto& rt = *Box("A", {0, 0}, {100, 100}).GetComponent<RectTransform>();
  float half = 50.0f * GetParam().factor;
  ExpectRect(rt.ScreenRect(), {400 - half, 300 - half}, {400 + half, 300 + half});
}

// The screen is 800 x 600: twice a 400-wide reference, once a 600-high one.
INSTANTIATE_TEST_SUITE_P(Matches, CanvasScaling,
                         ::testing::Values(ScalerCase{{400, 600}, 0.0f, 2.0f}, ScalerCase{{400, 600}, 1.0f, 1.0f},
                                           ScalerCase{{400, 600}, 0.5f, 1.41421356f},
                                           ScalerCase{{800, 600}, 0.3f, 1.0f}));

TEST_F(UiTest, FillAmountIsClamped) {
  auto& image = *ImageBox("Bar", {0, 0}, {10, 10}).GetComponent<Image>();
  const std::pair<float, float> cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {1.7f, 1.0f}};
  for (auto [given, kept] : cases) {
    image.SetFillAmount(given);
    EXPECT_FLOAT_EQ(image.fillAmount(), kept) << given;
  }
}

TEST_F(UiTest, NativeSizeIsTheSpritesPixelsWhateverTheAnchors) {
  auto& image = *ImageBox("Icon", {0, 0}, {10, 10}).GetComponent<Image>();
  auto& rt = *image.rectTransform();
  // With stretched anchors the size delta is added to the parent's size, so writing 64 x 32
  // straight into it would give 864 x 632.
  rt.SetAnchors({0, 0}, {1, 1});
  image.sprite = Sprite{"coin", 3, {0, 0, 64, 32}};
  image.SetNativeSize();
  EXPECT_NEAR(rt.rect().size().x, 64.0f, 1e-4f);
  EXPECT_NEAR(rt.rect().size().y, 32.0f, 1e-4f);
}

TEST_F(UiTest, CanvasGroupAlphasMultiplyDownTheTree) {
  GameObject& outer = Box("Outer", {0, 0}, {100, 100});
  GameObject& inner = Box("Inner", {0, 0}, {100, 100}, &outer);
  auto& image = inner.AddComponent<Image>();
  image.color = Color(1, 0, 0, 0.8f);
  outer.AddComponent<CanvasGroup>().alpha = 0.5f;
  auto& innerGroup = inner.AddComponent<CanvasGroup>();
  innerGroup.alpha = 0.5f;
  // 0.8 * 0.5 * 0.5 = 0.2; the groups affect alpha and leave the red channel alone.
  EXPECT_NEAR(image.RenderColor().a, 0.2f, 1e-5f);
  EXPECT_FLOAT_EQ(image.RenderColor().r, 1.0f);
  auto items = ui().DrawList();
  // Two boxes exist but one has an image, so a group without a graphic adds no draw item.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NEAR(items[0].color.a, 0.2f, 1e-5f);
  // Leaves out the outer group: 0.8 * 0.5 = 0.4. The next check expects 0.4 too, but there the
  // remaining factor is the outer group's.
  innerGroup.ignoreParentGroups = true;
  EXPECT_NEAR(image.RenderColor().a, 0.4f, 1e-5f);
  innerGroup.SetEnabled(false);  // a disabled group counts for nothing
  innerGroup.ignoreParentGroups = false;
  EXPECT_NEAR(image.RenderColor().a, 0.4f, 1e-5f);
}

TEST_F(UiTest, ScrollPositionPlacesTheContentAndIsClamped) {
  GameObject& view = Box("View", {0, 0}, {200, 100});
  auto& scroll = view.AddComponent<ScrollRect>();
  auto& content = *Box("Content", {0, 0}, {600, 300}, &view).GetComponent<RectTransform>();
  // Anchors and pivot share the top-left corner, so an offset of zero shows the content's top
  // left; scrolling right makes x negative and scrolling down makes y positive.
  content.anchorMin = content.anchorMax = content.pivot = Vec2(0, 1);
  scroll.content = &content;
  scroll.SetNormalizedPosition({0.5f, 0.0f});
  EXPECT_NEAR(content.anchoredPosition().x, -200.0f, 1e-3f);  // half of the 400 that does not fit
  EXPECT_NEAR(content.anchoredPosition().y, 200.0f, 1e-3f);   // scrolled to the bottom
  // Clamped to 1 before the content is placed, otherwise x would go past the full overflow of 400
  // to -600.
  scroll.SetHorizontalNormalizedPosition(1.5f);
  EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 1.0f);
  EXPECT_NEAR(content.anchoredPosition().x, -400.0f, 1e-3f);
}

}  // namespace
}  // namespace mech
