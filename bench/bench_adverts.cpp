// What the simulated advert network costs a frame: an idle network, one with both banners on
// screen, and one with the full-screen house advert up; and building a banner view's UI.
#include <benchmark/benchmark.h>

#include "platform/core/runtime.h"
#include "platform/services/advert_sdk.h"

namespace mech {
namespace {

HouseCreative Creative(int) {
  HouseCreative c;
  c.brand = "BRAND";
  c.headline = "HEADLINE";
  c.body = "BODY";
  for (int i = 0; i < 4; i++) c.items.push_back({"SKIN", {1, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 0, 1}, "100"});
  return c;
}

struct Network {
  Engine engine;
  AdvertSdk& sdk = engine.System<AdvertSdk>();
  std::shared_ptr<BannerView> top, big;
  std::shared_ptr<InterstitialAd> inter;
  Network() {
    Log::SetEcho(false);
    AdNetworkSettings s;
    s.latency = 0.0;
    s.closeButtonDelay = 1e9;
    sdk.Configure(s);
    sdk.SetHouseCreatives(Creative);
    sdk.Initialize({});
    engine.Frame(1.0 / 60.0);
  }
  void Banners() {
    top = sdk.CreateBanner("top", AdSize::AdaptiveFullWidth(), AdPosition::Top);
    big = sdk.CreateBanner("big", AdSize::Custom(266, 257), AdPosition::Custom, 353, 67);
    top->LoadAd({});
    big->LoadAd({});
    engine.Frame(1.0 / 60.0);
  }
  void FullScreen() {
    inter = sdk.CreateInterstitial("inter");
    inter->LoadAd({});
    engine.Frame(1.0 / 60.0);
    inter->Show();
    engine.Frame(1.0 / 60.0);
  }
};

void BM_FrameIdleNetwork(benchmark::State& state) {
  Network n;
  for (auto _ : state) n.engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameIdleNetwork);

void BM_FrameWithBothBanners(benchmark::State& state) {
  Network n;
  n.Banners();
  for (auto _ : state) n.engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithBothBanners);

void BM_FrameWithFullScreenAdvert(benchmark::State& state) {
  Network n;
  n.FullScreen();
  for (auto _ : state) n.engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithFullScreenAdvert);

// A banner shown again: the old view's UI goes, a new one is built and answered.
void BM_ReplaceBanner(benchmark::State& state) {
  Network n;
  for (auto _ : state) {
    if (n.top) n.top->Destroy();
    n.top = n.sdk.CreateBanner("top", AdSize::AdaptiveFullWidth(), AdPosition::Top);
    n.top->LoadAd({});
    n.engine.Frame(1.0 / 60.0);
  }
}
BENCHMARK(BM_ReplaceBanner);

}  // namespace
}  // namespace mech
