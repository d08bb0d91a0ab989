#pragma once
// The advert identifiers belong to the deployment, not to the code: they are read from a small
// JSON file (data/adverts.json, or the file --ads-config names) into the manager's settings.
#include <optional>
#include <string>

namespace mech {

class Engine;
class GameObject;

struct AdvertIdentifiers {
  std::string AppID, BannerID, BigBannerID, InterestitialID, RewardedID;
};

struct AdvertIdentifiersResult {
  std::optional<AdvertIdentifiers> ids;
  std::string error;  // names the file and the field
};

AdvertIdentifiersResult LoadAdvertIdentifiers(const std::string& path);
std::string DefaultAdvertIdentifiersPath();
// The deployment's identifiers, read once per process (from SetAdvertIdentifiersPath's file, else
// the default); a broken or missing file is reported once and leaves every identifier empty, so
// the network refuses each load by its unit.
const AdvertIdentifiers& DeploymentAdvertIdentifiers();
void SetAdvertIdentifiersPath(const std::string& path);

// The main menu's advert manager object: survives scene loads once awake; a second one removes
// itself.
GameObject& CreateAdMediationManager(Engine& engine);

}  // namespace mech
