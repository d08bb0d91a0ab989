#include "app/advert_setup.h"

#include "ads/advert_identifiers.h"
#include "content/scene/house_advert.h"
#include "platform/services/advert_sdk.h"

namespace mech::app {

void SetUpAdverts(Engine& engine, const AppOptions& o) {
  AdNetworkSettings s;
  if (o.adsFill) s.fillRate = *o.adsFill;
  if (o.adsLatency) s.latency = *o.adsLatency;
  if (o.adsSeed) s.failureSeed = *o.adsSeed;
  // The game stands still behind a full-screen advert, as it does on a phone.
  s.holdGameBehindFullScreen = true;
  // Nobody watches an autoplay run: the simulated viewer closes full-screen adverts by itself.
  if (o.adsAutoClose)
    s.autoClose = *o.adsAutoClose;
  else if (o.autoplay)
    s.autoClose = 6.0;
  engine.System<AdvertSdk>().Configure(s);
  content::InstallHouseAdverts(engine);
  if (o.adsConfig) SetAdvertIdentifiersPath(*o.adsConfig);
}

}  // namespace mech::app
