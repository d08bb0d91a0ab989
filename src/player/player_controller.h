#pragma once
// One form object of a robot: its identity, its transformation table, its weapon launchers and HUD
// controls, and the abilities that do not move it (roll, air raid, the low-health warning, and the
// grab and chain grab of player_grab.cpp).
#include <vector>

#include "foundation/game_types.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"

namespace mech {

class Collider;
class WeaponLauncher;
struct Material;

struct PlayerGroup {
  float duration = 1.0f;
  PlayerType playerType = PlayerType::Robot;
  Ref<GameObject> playerObject;
  Vec3 OffSet{0.0f};
};

class PlayerController : public Behaviour {
  MECH_COMPONENT(PlayerController, Behaviour)

 public:
  int playerIndex = 0;
  PlayerType playerType = PlayerType::Robot;
  std::vector<PlayerGroup> transformationGroups;
  std::vector<Ref<WeaponLauncher>> Weapons;
  Prefab groundSlamParticle;
  Ref<GameObject> jumpEndParticle;
  Prefab playerDeath;
  Ref<GameObject> missileFireButton;
  Ref<GameObject> TouchControls;
  Ref<AudioSource> BoostInitSource;
  bool isRoll = false;
  Ref<GameObject> rollButton;
  Ref<AudioSource> rollOverSound;
  Prefab rollOverParticle;
  bool isGrabber = false;
  Ref<Transform> GrabTransform, GrabDetectionCenter;
  Ref<GameObject> GrabButton;
  bool isChainGrab = false;
  Ref<Transform> GrabObjectPosition;
  Ref<GameObject> GrabEnemyButton;
  Ref<GameObject> Chain;
  AnimatorControllerPtr runtimeAnimatorChain;
  bool isAirRaid = false;
  Ref<GameObject> AirRaidButton;
  Prefab AirRaidEffect;
  // Seconds of the roll's dash; the roll's movement is this game's own choice.
  float rollDistance = 6.0f;

  void SetControls();
  float GetTransformationDuration(PlayerType targetPlayerType) const;
  void ResetWeaponSystem(GameObject* enemy);
  bool lowHealthWarned() const { return stop_; }

  // ---- grab and chain grab (player_grab.cpp)
  static constexpr float kGrabSearchRadius = 8.0f;
  static constexpr float kChainReach = 15.0f;
  void Grab();
  void ChainGrab();
  void SetChainUI();
  GameObject* grabbedCandidate() const { return grabbableObject ? &grabbableObject->gameObject() : nullptr; }
  bool powerPunching() const { return isPowerPunching; }
  bool chainGrabbing() const { return isChainGrabing; }

  void OnEnable() override { SetControls(); }
  void Update() override;
  void FixedUpdate() override;
  static void Bind(TypeBinder<PlayerController>& b);

 private:
  void Roll();
  void AirRaid();
  void SearchForCars();
  void ChainGrabControl();
  void PullAndThrow(Ref<Transform> target);
  bool stop_ = false;
  std::vector<Ref<Collider>> colliders;
  Ref<Transform> grabbableObject;
  bool isPowerPunching = false;
  bool isChainGrabing = false;
};

// Paints a form's meshes with the skin chosen in the menu. A skin is a list of materials: a
// renderer's slot i gets the skin's material i (wrapping round), so a one-material skin paints
// every slot with it and a model's four-slot skin keeps its primary, trim, accent and glow.
class PlayerMaterialChange : public Behaviour {
  MECH_COMPONENT(PlayerMaterialChange, Behaviour)

 public:
  PlayerMaterialChange() { SetThinks(false); }
  std::vector<Ref<GameObject>> Meshes;
  // Indexed by skin number.
  std::vector<std::vector<std::shared_ptr<Material>>> Material_;
  // The skin picked in the menu (the selection screen writes it).
  static inline int currentTextureIndex = 0;
  // Paints the meshes now (also done each time the object becomes active).
  void Apply();
  void OnEnable() override { Apply(); }
  static void Bind(TypeBinder<PlayerMaterialChange>& b);
};

}  // namespace mech
