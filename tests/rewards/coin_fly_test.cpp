// Coins fly from the pointer to the coin counter on both screen canvas modes; the counter shows
// the balance when a coin arrives, not before.
#include "rewards_fixture.h"

namespace mech::test {

// Runs the same flight in both canvas modes, because a position on the canvas is turned into a
// screen position differently in each. Start and target are therefore compared in screen
// coordinates.
TEST_F(RewardsTest, SpawnCoinsFliesFromThePointerToTheCounter) {
  for (RenderMode mode : {RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceCamera}) {
    SCOPED_TRACE(EnumName(mode));
    Constants::SetDailyBonusDontShowAgain(0);
    // A bonus taken only an hour before the fixture's clock keeps the daily panel closed during
    // the flight.
    Constants::SetDailyBonusLastTime(Stamp("2026-12-22T19:00:00"));
    NewRun();
    Seconds(4.0);  // the title and its counter have settled
    CoinAnimationManager* coins = CoinAnimationManager::instance.get();
    ASSERT_NE(coins, nullptr);
    Canvas& canvas = *model().mainCanvas;
    canvas.renderMode = mode;
    if (mode == RenderMode::ScreenSpaceCamera) canvas.worldCamera = model().CharacterSelectionCamera;
    std::string before = model().coinText->text;
    // Changes the stored balance behind the counter's back, so the old text can be told from the
    // new one.
    Prefs::SetInt(keys::kCoins, 4321);
    Input::FeedPointer(400.0f, 300.0f);
    Frames(1);
    size_t childrenBefore = coins->transform().childCount();
    coins->SpawnCoins(Vec3(0.0f));
    ASSERT_GT(coins->transform().childCount(), childrenBefore);
    // New coins are appended as children, so the count from before is the index of the first one.
    Transform* marker = coins->transform().GetChild(static_cast<int>(childrenBefore));
    auto* rect = marker->gameObject().GetComponent<RectTransform>();
    Vec2 start = rect->screenPosition();
    EXPECT_NEAR(start.x, 400.0f, 1.0f);
    EXPECT_NEAR(start.y, 300.0f, 1.0f);
    Vec2 target = coins->GetComponent<RectTransform>()->screenPosition();
    Seconds(0.5);
    Vec2 mid = rect->screenPosition();
    EXPECT_LT(glm::length(mid - target), glm::length(start - target)) << "on its way";
    EXPECT_EQ(model().coinText->text, before) << "the counter waits for the coin";
    // 1.05 s after the spawn the coin has landed, is hidden, and the counter shows the balance.
    Seconds(0.55);
    EXPECT_LT(glm::length(rect->screenPosition() - target), 1.0f);
    EXPECT_FALSE(marker->gameObject().activeSelf());
    EXPECT_EQ(model().coinText->text, "4321");
  }
}

// The same wait seen through a real claim: the counter still reads 100 half a second in, and 200
// by 1.6 s.
TEST_F(RewardsTest, ClaimingCoinsSendsThemToTheCounter) {
  StartAndDecide();
  ASSERT_TRUE(PanelShown());
  Claim(0);
  EXPECT_EQ(model().coinText->text, "100");
  Seconds(0.5);
  CoinAnimationManager* coins = CoinAnimationManager::instance.get();
  ASSERT_NE(coins, nullptr);
  EXPECT_GE(coins->transform().childCount(), 3u) << "coins on their way";
  EXPECT_EQ(model().coinText->text, "100");
  Seconds(1.1);
  EXPECT_EQ(model().coinText->text, "200");
}

}  // namespace mech::test
