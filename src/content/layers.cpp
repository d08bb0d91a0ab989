/*
 * Gives the game's layer numbers their readable names by running one fixed table through
 * LayerMask, so that masks can afterwards be asked for by name.
 */
#include "content/layers.h"

#include "platform/physics/physics_types.h"

namespace mech::content::layers {

void RegisterLayerNames() {
  struct Named {
    int layer;
    const char* name;
  };
  // A layer added to the header needs its own row here as well, or a lookup by name has nothing to
  // match it with.
  static constexpr Named kNames[] = {{kDefault, "Default"},
                                     {kIgnoreRaycast, "Ignore Raycast"},
                                     {kUI, "UI"},
                                     {kGround, "Ground"},
                                     {kBuildings, "Buildings"},
                                     {kPlayer, "Player"},
                                     {kEnemy, "Enemy"},
                                     {kPickup, "Pickup"},
                                     {kTraffic, "Traffic"},
                                     {kProjectile, "Projectile"},
                                     {kSpawnPoint, "SpawnPoint"},
                                     {kCivilian, "Civilian"},
                                     {kMenuStage, "MenuStage"}};
  for (const Named& n : kNames) LayerMask::SetLayerName(n.layer, n.name);
}

}  // namespace mech::content::layers
