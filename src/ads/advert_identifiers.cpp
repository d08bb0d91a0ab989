/*
 * Reads five advert identifiers from a JSON file and copies them into the settings of a new
 * AdMediationManager component. CreateAdMediationManager asks DeploymentAdvertIdentifiers, which
 * picks the path, calls LoadAdvertIdentifiers and keeps the outcome for the rest of the process. A
 * path given through SetAdvertIdentifiersPath therefore counts only if it is set before the first
 * of these calls.
 */
#include "ads/advert_identifiers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/ad_mediation_manager.h"
#include "foundation/data_files.h"
#include "platform/core/binding_json.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace mech {
namespace {

std::string& ConfiguredPath() {
  static std::string path;
  return path;
}

}  // namespace

AdvertIdentifiersResult LoadAdvertIdentifiers(const std::string& path) {
  AdvertIdentifiersResult r;
  std::ifstream in(path);
  if (!in) {
    r.error = path + ": cannot be read";
    return r;
  }
  // With exceptions switched off, broken JSON comes back as a discarded value, which the next
  // check turns into an error text.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    r.error = path + ": not a JSON object";
    return r;
  }
  AdvertIdentifiers ids;
  std::pair<const char*, std::string*> fields[] = {{"AppID", &ids.AppID},
                                                   {"BannerID", &ids.BannerID},
                                                   {"BigBannerID", &ids.BigBannerID},
                                                   {"InterestitialID", &ids.InterestitialID},
                                                   {"RewardedID", &ids.RewardedID}};
  // All or nothing: the fields fill a local struct, and r.ids is set only after the last one
  // passes. A file without BannerID gives an error naming that field and no ids, even though AppID
  // was already read.
  for (auto& [name, out] : fields) {
    auto it = j.find(name);
    if (it == j.end()) {
      r.error = path + ": the field \"" + name + "\" is missing";
      return r;
    }
    if (!it->is_string()) {
      r.error = path + ": the field \"" + name + "\" must be a text";
      return r;
    }
    *out = it->get<std::string>();
  }
  r.ids = ids;
  return r;
}

std::string DefaultAdvertIdentifiersPath() { return ShippedDataFile("MECHSHIFT_ADS_CONFIG", "adverts.json"); }

void SetAdvertIdentifiersPath(const std::string& path) { ConfiguredPath() = path; }

const AdvertIdentifiers& DeploymentAdvertIdentifiers() {
  // The static initialiser runs once, so a failed load is kept as well and is not tried again.
  static const AdvertIdentifiers ids = [] {
    std::string path = ConfiguredPath().empty() ? DefaultAdvertIdentifiersPath() : ConfiguredPath();
    AdvertIdentifiersResult r = LoadAdvertIdentifiers(path);
    if (!r.ids) {
      Log::Error("Adverts: " + r.error + "; no advert unit is set, so every load will be refused");
      return AdvertIdentifiers{};
    }
    return *r.ids;
  }();
  return ids;
}

GameObject& CreateAdMediationManager(Engine& engine) {
  const AdvertIdentifiers& ids = DeploymentAdvertIdentifiers();
  GameObject& go = engine.CreateObject("AdMediationManager");
  auto& m = go.AddComponent<AdMediationManager>();
  m.AppID = ids.AppID;
  m.BannerID = ids.BannerID;
  m.BigBannerID = ids.BigBannerID;
  m.InterestitialID = ids.InterestitialID;
  m.RewardedID = ids.RewardedID;
  return go;
}

}  // namespace mech
