#pragma once
// An engine with the simulated advert network and one advert manager object on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_mediation_manager.h"
#include "ads/ads_utility.h"
#include "platform/core/runtime.h"
#include "platform/services/advert_sdk.h"
#include "platform/store/prefs.h"

namespace mech::test {

class AdsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Prefs::UseMemory();
    Screen::Set(1920, 1080, 480.0f);
  }
  void TearDown() override {
    Log::SetEcho(true);
    Screen::Set(1280, 720, 96.0f);  // the default screen, for the tests after this one
  }

  AdMediationManager& Manager(AdNetworkSettings s = {}) {
    engine.System<AdvertSdk>().Configure(s);
    GameObject& go = engine.CreateObject("AdMediationManager");
    auto& m = go.AddComponent<AdMediationManager>();
    m.AppID = "app";
    m.BannerID = "banner";
    m.BigBannerID = "big";
    m.InterestitialID = "inter";
    m.RewardedID = "rewarded";
    return m;
  }
  AdvertSdk& sdk() { return engine.System<AdvertSdk>(); }
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 60.0 + 0.5); i < n; i++) engine.Frame(1.0 / 60.0);
  }
  // Initialised, with its first interstitial and rewarded video loaded (default latency 0.5 s).
  AdMediationManager& Ready(bool consent = true, AdNetworkSettings s = {}) {
    AdMediationManager& m = Manager(s);
    m.initilaizeAds(consent);
    Seconds(2 * s.latency + 0.2);
    EXPECT_TRUE(m.is_initialized);
    return m;
  }
  int Loads(AdFormat f) const {
    int n = 0;
    for (auto& l : const_cast<AdsFixture*>(this)->sdk().loads()) n += l.format == f ? 1 : 0;
    return n;
  }
  static std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (auto& l : Log::All()) out.push_back(l.text);
    return out;
  }
  Engine engine;
};

}  // namespace mech::test
