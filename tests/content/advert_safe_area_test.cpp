/*
 * Steps an engine at 60 frames a second to check how a layer's children make room for a top
 * banner. The SDK is initialised first, then the canvas and layer are built, and only then is the
 * banner loaded and later hidden. Positions are compared while it shows and after it goes.
 */
#include "content/scene/advert_safe_area.h"

#include <gtest/gtest.h>

#include "content/scene/ui_kit.h"
#include "platform/core/runtime.h"
#include "platform/services/advert_sdk.h"
#include "platform/ui/ui.h"

namespace mech::content {
namespace {

// With a banner 50 high, Top goes from -30 to -80. Nested moves by the same amount though it sits
// inside a stretched group, while Middle, anchored at half height, stays at 10.
TEST(AdvertSafeArea, TopPinnedElementsStepBelowTheTopBannerAndBackWhenItGoes) {
  Log::SetEcho(false);
  Screen::Set(1280, 720, 160.0f);  // one pixel per unit
  Engine engine;
  AdvertSdk& sdk = engine.System<AdvertSdk>();
  sdk.Configure({});
  sdk.Initialize({});
  auto seconds = [&](double t) {
    for (int i = 0, n = static_cast<int>(t * 60 + 0.5); i < n; i++) engine.Frame(1.0 / 60.0);
  };
  // Runs 36 frames before any banner is requested: 0.6 * 60 + 0.5 is cut to 36, the half guarding
  // against a product just under a whole number.
  seconds(0.6);
  GameObject& canvas = MakeCanvas(engine, "HUD", 0);
  canvas.GetComponent<CanvasScaler>()->uiScaleMode = ScaleMode::ConstantPixelSize;
  GameObject& layer = Panel(canvas, "Layer", Anchor::Fill(), {0, 0}, {0, 0}, Colors::Clear);
  layer.AddComponent<AdvertSafeArea>();
  GameObject& top = Panel(layer, "Top", Anchor::At(0.5f, 1), {0, -30}, {100, 20}, Colors::White);
  GameObject& middle = Panel(layer, "Middle", Anchor::At(1, 0.5f), {-50, 10}, {100, 20}, Colors::White);
  GameObject& group = Panel(layer, "Group", Anchor::Fill(), {0, 0}, {0, 0}, Colors::Clear);
  GameObject& nested = Panel(group, "Nested", Anchor::At(1, 1), {-20, -40}, {30, 30}, Colors::White);
  auto y = [](GameObject& go) { return go.GetComponent<RectTransform>()->anchoredPosition().y; };

  auto banner = sdk.CreateBanner("top", AdSize::AdaptiveFullWidth(), AdPosition::Top);
  banner->LoadAd({});
  seconds(0.6);
  ASSERT_TRUE(banner->isVisible());
  float h = static_cast<float>(banner->height());
  EXPECT_GE(h, 50.0f);
  EXPECT_FLOAT_EQ(y(top), -30.0f - h);
  EXPECT_FLOAT_EQ(y(nested), -40.0f - h);
  EXPECT_FLOAT_EQ(y(middle), 10.0f);
  seconds(0.2);  // steady: not pushed again every frame
  EXPECT_FLOAT_EQ(y(top), -30.0f - h);
  banner->Hide();
  seconds(0.1);
  EXPECT_FLOAT_EQ(y(top), -30.0f);
  EXPECT_FLOAT_EQ(y(nested), -40.0f);
  Log::SetEcho(true);
  Screen::Set(1280, 720, 96.0f);
}

}  // namespace
}  // namespace mech::content
