#pragma once
// Coins collected on a menu screen fly from where the player touched to the coin counter; the
// counter shows the new balance when each one arrives, with the arrival sound if the coin has
// one. Sits on the counter, the object the coins fly to.
#include "platform/core/runtime.h"
#include "platform/ui/ui.h"

namespace mech {

class CoinAnimationManager : public Behaviour {
  MECH_COMPONENT(CoinAnimationManager, Behaviour)

 public:
  static inline Ref<CoinAnimationManager> instance;
  static constexpr float kFlightSeconds = 1.0f;
  static constexpr float kSoundLingerSeconds = 2.0f;

  Prefab markerPrefab;
  Ref<Canvas> _canvas;

  // `pos` is the start on a world-space canvas; the screen-space modes start at the pointer.
  void SpawnCoins(Vec3 pos);
  // The same from a chosen screen point (a button's centre), for callers that know where the coins
  // come from better than the pointer does.
  void SpawnCoinsFromScreen(Vec2 screen);

  CoinAnimationManager() { SetThinks(false); }
  void Awake() override { instance = Ref<CoinAnimationManager>(this); }
  static void Bind(TypeBinder<CoinAnimationManager>& b);

 private:
  GameObject* CreateMarker();
  void MoveCoins(GameObject& marker);
  Vec3 finalPos{0.0f};
};

}  // namespace mech
