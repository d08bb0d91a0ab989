/*
 * Builds the gameplay HUD on a fresh engine for four combinations of screen size and top banner,
 * then compares the screen rectangles of the listed parts with one another and with the usable
 * screen area. Each case sets the screen size first, starts the advert service and runs frames
 * before the HUD is built and the banner loaded. A second run of frames comes before any
 * measuring, so the rectangles are read from a HUD that has been updated with the banner present.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scene/gameplay_hud.h"
#include "gameplay/gameplay_model.h"
#include "platform/core/runtime.h"
#include "platform/services/advert_sdk.h"
#include "platform/ui/ui.h"

namespace mech::content {
namespace {

// Everything drawn on the HUD that a thumb or an eye has to find: no two may overlap, none may
// leave the screen, at the common desktop sizes and with a top banner pushing the top down.
const char* const kHudParts[] = {
    "HUD/GameplayUI/HealthBar",
    "HUD/GameplayUI/Coins",
    "HUD/GameplayUI/TargetCountBG",
    "HUD/GameplayUI/MiniMap",
    "HUD/GameplayUI/Conversion/ConvertToRobotButton",
    "HUD/GameplayUI/Conversion/ConvertToCarButton",
    "HUD/GameplayUI/Conversion/ConvertToFlyButton",
    "HUD/GameplayUI/Conversion/ConvertToAnimalButton",
    "HUD/GameplayUI/TouchControls/Joystick",
    "HUD/GameplayUI/TouchControls/JumpButton",
    "HUD/GameplayUI/TouchControls/FireButton",
    "HUD/GameplayUI/TouchControls/SecondaryButton",
    "HUD/GameplayUI/TouchControls/RollButton",
    "HUD/GameplayUI/TouchControls/AirRaidButton",
    "HUD/GameplayUI/TouchControls/GrabEnemyButton",
    "HUD/GameplayUI/TouchControls/GrabButton",
    "HUD/GameplayUI/TouchControls/PauseButton",
    "HUD/GameplayUI/HelpButton",
};

bool Overlap(const UiRect& a, const UiRect& b) {
  // The comparisons are strict, so parts that merely share an edge pass: spans 0 to 10 and 10 to
  // 20 fail the 10 < 10 test.
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(GameplayHudLayout, NothingOverlapsAtDesktopSizesWithOrWithoutATopBanner) {
  Log::SetEcho(false);
  struct Case {
    int w, h;
    bool banner;
  };
  for (const Case c :
       {Case{1280, 720, false}, Case{1280, 720, true}, Case{1920, 1080, false}, Case{1920, 1080, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.banner ? " with banner" : ""));
    Screen::Set(c.w, c.h, 96.0f);
    Engine engine;
    AdvertSdk& sdk = engine.System<AdvertSdk>();
    sdk.Configure({});
    sdk.Initialize({});
    auto seconds = [&](double t) {
      // Adding a half before the cast rounds to the nearest frame: 0.6 seconds gives 36.5, cut to
      // 36 frames.
      for (int i = 0, n = static_cast<int>(t * 60 + 0.5); i < n; i++) engine.Frame(1.0 / 60.0);
    };
    seconds(0.6);
    auto& model = engine.CreateObject("GameplayModel").AddComponent<GameplayModel>();
    BuildGameplayHud(engine, model);
    std::shared_ptr<BannerView> banner;
    if (c.banner) {
      banner = sdk.CreateBanner("top", AdSize::AdaptiveFullWidth(), AdPosition::Top);
      banner->LoadAd({});
    }
    seconds(0.6);
    if (c.banner) {
      ASSERT_TRUE(banner->isVisible());
      // Without a real inset the banner cases would only repeat the plain ones, so this stops them
      // from passing for nothing.
      ASSERT_GT(sdk.TopInsetPixels(), 40.0f);
    }

    std::vector<std::pair<std::string, UiRect>> rects;
    for (const char* path : kHudParts) {
      GameObject* go = engine.Find(path);
      ASSERT_NE(go, nullptr) << path;
      UiRect r = go->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_GE(r.min.x, 0.0f) << path;
      EXPECT_GE(r.min.y, 0.0f) << path;
      EXPECT_LE(r.max.x, static_cast<float>(c.w)) << path;
      // Screen y grows upwards, so the inset comes off the height and limits max.y. A 50 pixel
      // inset on a 720 screen leaves 670, with half a pixel of slack for rounding.
      float top = static_cast<float>(c.h) - sdk.TopInsetPixels();
      EXPECT_LE(r.max.y, top + 0.5f) << path;
      rects.emplace_back(path, r);
    }
    // Starting j after i visits each pair once and never compares a part with itself; 18 parts
    // make 153 pairs.
    for (size_t i = 0; i < rects.size(); i++)
      for (size_t j = i + 1; j < rects.size(); j++)
        EXPECT_FALSE(Overlap(rects[i].second, rects[j].second)) << rects[i].first << " and " << rects[j].first;
  }
  Screen::Set(1280, 720, 96.0f);
}

}  // namespace
}  // namespace mech::content
