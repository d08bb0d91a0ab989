#include "content/scene/house_advert.h"

#include <array>

#include "content/models/models.h"
#include "platform/services/advert_sdk.h"

namespace mech::content {
namespace {

// Names of the seven robot skins, in the order of FormSkins(0).
constexpr std::array<const char*, models::kSkinsPerForm> kRobotSkinNames = {
    "CRIMSON STEEL", "ARCTIC BLUE", "JUNGLE OPS", "VIOLET STORM", "BLAZE", "NAVY ACE", "BLACK GOLD"};

struct Pitch {
  const char* headline;
  const char* body;
  const char* callToAction;
};
constexpr std::array<Pitch, 3> kPitches = {{
    {"NEW SKINS IN THE GARAGE", "Seven looks for every form: robot, car, jet and beast", "PLAY NOW"},
    {"SUIT UP. SHIFT. SMASH.", "Earn coins in the city and unlock every robot skin", "GET COINS"},
    {"THE DAILY BONUS IS WAITING", "Come back every day: coins, skins and more", "PLAY NOW"},
}};

HouseCreative Creative(int show) {
  const auto& skins = models::FormSkins(0);
  const Pitch& pitch = kPitches[static_cast<size_t>(show) % kPitches.size()];
  HouseCreative c;
  c.brand = "MECHSHIFT";
  c.headline = pitch.headline;
  c.body = pitch.body;
  c.callToAction = pitch.callToAction;
  // Four skins a show, moving on by one each time, so that every skin gets its turn.
  for (int i = 0; i < 4; i++) {
    size_t k = static_cast<size_t>(show + i) % skins.size();
    const models::Skin& s = skins[k];
    c.items.push_back({kRobotSkinNames[k], s.primary, s.secondary, s.accent,
                       k == 0 ? "OWNED" : std::to_string(250 * static_cast<int>(k + 1)) + " COINS"});
  }
  return c;
}

}  // namespace

void InstallHouseAdverts(Engine& engine) { engine.System<AdvertSdk>().SetHouseCreatives(Creative); }

}  // namespace mech::content
