/*
 * Plays the loading panel's countdown in a fresh engine, once without pictures and once with
 * three, and samples it between steps of real time. The order checked is: time nearly frozen with
 * the big banner up, one picture a second, the full-screen advert, then time restored, the panel
 * closed and the top banner back.
 */
#include "ads/show_ad_with_loading.h"

#include "ads_fixture.h"

namespace mech::test {
namespace {

using CountdownTest = AdsFixture;

TEST_F(CountdownTest, TheCountdownNearlyFreezesTheGameShowsAnAdvertAndRestoresAfterItsImages) {
  for (int images : {0, 3}) {
    SCOPED_TRACE(images);
    Engine fresh;
    fresh.System<AdvertSdk>().Configure({});
    auto& m = fresh.CreateObject("AdMediationManager").AddComponent<AdMediationManager>();
    m.BannerID = "top", m.BigBannerID = "big", m.InterestitialID = "inter", m.RewardedID = "reward";
    m.initilaizeAds(true);
    auto real = [&](double s) {
      for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; i++) fresh.Frame(1.0 / 60.0);
    };
    real(1.2);
    GameObject& panel = fresh.CreateObject("UIAdLoading");
    // Switched off before the component is added, so that the countdown starts only once its image
    // and pictures are set.
    panel.SetActive(false);
    GameObject& face = fresh.CreateObject("Face", &panel.transform());
    face.AddComponent<RectTransform>();
    auto& image = face.AddComponent<Image>();
    auto& show = panel.AddComponent<ShowAdWithLoading>();
    show.countDownImageComponent = Ref<Image>(&image);
    // Counts down, so the list runs Count3, Count2, Count1 with sides of 130, 120 and 110.
    for (int i = images; i > 0; i--)
      show.countDownSprites.push_back(
          Sprite{"Count" + std::to_string(i), -1, {0, 0, 100.0f + 10 * i, 100.0f + 10 * i}});
    panel.SetActive(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.00001f);
    ASSERT_EQ(fresh.System<AdvertSdk>().banners().size(), 1u);
    EXPECT_FALSE(fresh.System<AdvertSdk>().banners()[0]->size().adaptiveFullWidth);
    if (images > 0) {
      EXPECT_EQ(image.sprite.name, "Count3");
      EXPECT_FLOAT_EQ(face.GetComponent<RectTransform>()->sizeDelta.x, 130.0f);  // the picture's own size
      // The extra 0.05 s puts this and the later samples just past each change of picture.
      real(1.05);
      EXPECT_EQ(image.sprite.name, "Count2");
      real(1.0);
      EXPECT_EQ(image.sprite.name, "Count1");
      EXPECT_FALSE(fresh.System<AdvertSdk>().fullScreenShowing());
      real(1.0);
    } else {
      // Without pictures there is nothing to wait for: the advert is up within three frames.
      real(0.05);
    }
    EXPECT_TRUE(fresh.System<AdvertSdk>().fullScreenShowing());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.00001f);
    EXPECT_TRUE(panel.activeSelf());
    // Nobody closes the advert here; the game is restored by the passing of real time alone.
    real(0.5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(panel.activeSelf());
    ASSERT_EQ(fresh.System<AdvertSdk>().banners().size(), 1u);
    EXPECT_TRUE(fresh.System<AdvertSdk>().banners()[0]->size().adaptiveFullWidth);
  }
}

}  // namespace
}  // namespace mech::test
