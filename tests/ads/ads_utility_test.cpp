/*
 * Checks the static advert calls: where the big banner goes on a given screen, and how the stored
 * removal of adverts blocks some calls and lets others through. The UtilityTest cases look at the
 * results in the manager, the simulated network, the preferences and the log. The fixture's screen
 * of 1920 x 1080 at 480 dpi is the one in the geometry table, so both expect the same numbers.
 */
#include "ads/rewarded_video_listener.h"
#include "ads_fixture.h"
#include "foundation/pref_keys.h"

namespace mech::test {
namespace {

using UtilityTest = AdsFixture;

class Shop final : public Behaviour, public RewardedVideoListenrer {
  MECH_COMPONENT(Shop, Behaviour)
 public:
  int rewards = 0;
  void RewardedVideoComplete() override { rewards++; }
};

TEST(BigBannerGeometry, FollowsTheScreenForBothSidesAndBothPlaces) {
  struct Case {
    BigBannerPosition side;
    bool gamePlay;
    BigBannerRect want;
  };
  // Units are pixels times 160 over the density, so this screen is 640 x 360. The expected sizes
  // fit a width over 2.4 and a height over 1.4, cut to whole units: 640 / 2.4 = 266.7 gives 266.
  // During play only the vertical place changes, from 67 to 12. The last case is a side outside
  // the enum, which falls back to x = 0.
  for (Case c : {Case{BigBannerPosition::Left, false, {266, 257, 6, 67}},
                 Case{BigBannerPosition::Right, false, {266, 257, 353, 67}},
                 Case{BigBannerPosition::Left, true, {266, 257, 6, 12}},
                 Case{BigBannerPosition::Right, true, {266, 257, 353, 12}},
                 Case{static_cast<BigBannerPosition>(7), false, {266, 257, 0, 67}}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.side) << " " << c.gamePlay);
    EXPECT_EQ(AdsUtility::BigBannerGeometry(c.side, c.gamePlay, 1920, 1080, 480.0f), c.want);
  }
  // Whole units truncate: 1280 x 720 at 96 dpi is 2133 x 1200 units.
  EXPECT_EQ(AdsUtility::BigBannerGeometry(BigBannerPosition::Right, false, 1280, 720, 96.0f),
            (BigBannerRect{888, 857, 1174, 187}));
  // A screen without a density is taken at one pixel per unit, not divided by zero.
  EXPECT_EQ(AdsUtility::BigBannerGeometry(BigBannerPosition::Left, false, 1600, 900, 0.0f),
            (BigBannerRect{666, 642, 16, 144}));
}

TEST_F(UtilityTest, TheBigBannerStandsWhereTheScreenPutsIt) {
  AdMediationManager& m = Ready();
  // Same side and place as the table's second case, here followed through to the view on screen.
  AdsUtility::showBigBanner(BigBannerPosition::Right, false);
  Seconds(0.6);
  ASSERT_TRUE(m.bigBannerView && m.bigBannerView->isVisible());
  EXPECT_EQ(m.bigBannerView->x(), 353);
  EXPECT_EQ(m.bigBannerView->y(), 67);
  EXPECT_EQ(m.bigBannerView->width(), 266);
  EXPECT_EQ(m.bigBannerView->height(), 257);
  EXPECT_TRUE(Log::Contains("Show_BigBanner "));
}

TEST_F(UtilityTest, RemovedAdvertsStopInterstitialsAndBannersButNotHidesOrTheRewardedVideo) {
  AdMediationManager& m = Ready();
  AdsUtility::showBanner();
  AdsUtility::showBigBanner(BigBannerPosition::Left, false);
  Seconds(0.6);
  ASSERT_EQ(sdk().banners().size(), 2u);
  AdsUtility::removeAds();
  EXPECT_EQ(Prefs::GetInt(keys::kRemoveAds, 0), 1);
  EXPECT_EQ(m.bannerView, nullptr);     // the top banner goes at once
  EXPECT_NE(m.bigBannerView, nullptr);  // the big one stays until hidden
  // Taken after the removal, so that any request from the three blocked calls would raise it.
  size_t before = sdk().loads().size();
  // The first showBanner has already logged Show_SmartBanner; without clearing, the check for its
  // absence would fail.
  Log::Clear();
  AdsUtility::showAd(false);
  AdsUtility::showBanner();
  AdsUtility::showBigBanner(BigBannerPosition::Right, true);
  Seconds(0.6);
  EXPECT_EQ(sdk().loads().size(), before);
  EXPECT_FALSE(sdk().fullScreenShowing());
  EXPECT_TRUE(Log::Contains("Ads Are Removed. No Ads will be Shown."));
  EXPECT_EQ(Log::CountContaining("Ads are Hidden"), 3u);  // one line per check
  EXPECT_FALSE(Log::Contains("Show_SmartBanner"));
  AdsUtility::hideBigBanner();
  EXPECT_EQ(m.bigBannerView, nullptr);
  EXPECT_TRUE(sdk().banners().empty());

  auto& shop = engine.CreateObject("Shop").AddComponent<Shop>();
  // The removal is still stored at this point, yet the video plays and pays.
  AdsUtility::showRewardedVideo(&shop);
  EXPECT_TRUE(Log::Contains("Rewarded Button Clicked... IsRewardedVideoAvailable 4"));
  Seconds(sdk().settings().rewardAfter + 0.1);
  EXPECT_EQ(shop.rewards, 1);
}

TEST_F(UtilityTest, WithAdvertsOnEachCallReachesTheManager) {
  Ready();
  AdsUtility::showBanner();
  AdsUtility::showAd(false);
  Seconds(0.6);
  EXPECT_TRUE(sdk().fullScreenShowing());
  EXPECT_EQ(sdk().banners().size(), 1u);
  // One check each for showBanner and showAd.
  EXPECT_EQ(Log::CountContaining("Ads are NOT Hidden"), 2u);
  EXPECT_TRUE(Log::Contains("Show_SmartBanner"));
  AdsUtility::hideBanner();
  EXPECT_TRUE(sdk().banners().empty());
  EXPECT_TRUE(Log::Contains("Hiding Banner in Utils."));
}

// No manager is created here, so each call has to cope with a null instance. The removal is still
// stored, because it lives in the preferences and not in the manager.
TEST_F(UtilityTest, WithoutAManagerCallsOnlyLogAndRemovingStillStores) {
  AdsUtility::showAd(false);
  AdsUtility::showBanner();
  AdsUtility::showBigBanner(BigBannerPosition::Left, false);
  AdsUtility::hideBanner();
  AdsUtility::showRewardedVideo(nullptr);
  AdsUtility::removeAds();
  AdsUtility::initilaizeAds(true);
  Seconds(1.0);
  EXPECT_EQ(Prefs::GetInt(keys::kRemoveAds, 0), 1);
  EXPECT_EQ(sdk().initializeCalls(), 0);
  EXPECT_TRUE(sdk().loads().empty());
  EXPECT_TRUE(Log::Contains("Rewarded Button Clicked... showRewardedVideo"));
  EXPECT_FALSE(Log::Contains("IsRewardedVideoAvailable 4"));
}

}  // namespace
}  // namespace mech::test
