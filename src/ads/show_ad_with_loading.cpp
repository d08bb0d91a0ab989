/*
 * Runs a timed advert break from the moment the panel is enabled. OnEnable slows time, swaps the
 * small banner for the big one and starts CountDownManager, which waits in real time, shows the
 * advert and then undoes each of those changes before it hides the panel.
 */
#include "ads/show_ad_with_loading.h"

#include "ads/ads_utility.h"
#include "platform/core/binding_json.h"

namespace mech {

namespace {
constexpr float kNearlyFrozen = 0.00001f;
constexpr float kFixedStep = 0.02f;
}  // namespace

void ShowAdWithLoading::Bind(TypeBinder<ShowAdWithLoading>& b) {
  b.Field("countDownImageComponent", &ShowAdWithLoading::countDownImageComponent)
      .ReadOnly("countDownSprites", [](ShowAdWithLoading& s) {
        std::vector<std::string> names;
        for (auto& sp : s.countDownSprites) names.push_back(sp.name);
        return names;
      });
  b.ReadOnly("countDownIndex", [](ShowAdWithLoading& s) { return s.countDownIndex(); });
}

void ShowAdWithLoading::OnEnable() {
  Time::SetTimeScale(kNearlyFrozen);
  // The fixed step shrinks with the time scale, to 0.0000002, so the ratio of the two stays as in
  // normal play.
  Time::SetFixedDeltaTime(kNearlyFrozen * kFixedStep);
  AdsUtility::hideBanner();
  AdsUtility::showBigBanner(BigBannerPosition::Right, false);
  StartSequence(CountDownManager());
}

Sequence ShowAdWithLoading::CountDownManager() {
  for (size_t i = 0; i < countDownSprites.size(); i++) {
    countDownIndex_ = static_cast<int>(i);
    if (countDownImageComponent) {
      countDownImageComponent->sprite = countDownSprites[i];
      countDownImageComponent->SetNativeSize();
    }
    // Real seconds are needed here: at this time scale one second of game time would last 100000
    // real seconds.
    co_await WaitRealSeconds{1.0f};
  }
  countDownIndex_ = -1;
  AdsUtility::showAd(false);
  co_await WaitRealSeconds{0.5f};
  AdsUtility::hideBigBanner();
  AdsUtility::showBanner();
  Time::SetTimeScale(1.0f);
  Time::SetFixedDeltaTime(kFixedStep);
  gameObject().SetActive(false);
}

}  // namespace mech
