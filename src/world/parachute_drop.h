#pragma once
// The parachute drop of a boss wave. When its object is shown it gathers ahead of the form being
// played, where its camera looks, and lets its paratroopers float down from the sky on a small
// ring there, so that the player sees them come; each one
// that touches the ground becomes a fighting soldier under the spawner's enemy parent (counted
// as one more enemy alive and created). Showing the object again starts a fresh drop.
#include <vector>

#include "platform/core/runtime.h"

namespace mech {

// One soldier under a canopy.
class Paratrooper : public Behaviour {
  MECH_COMPONENT(Paratrooper, Behaviour)

 public:
  Prefab soldier;           // what lands
  float fallSpeed = 3.8f;   // units per second of game time
  Vec3 landingPoint{0.0f};  // set by the drop before the descent
  bool landed() const { return landed_; }
  Ref<GameObject> landedSoldier;

  void Begin(const Vec3& from, const Vec3& landing);
  void Update() override;
  static void Bind(TypeBinder<Paratrooper>& b);

 private:
  void Land();
  bool landed_ = true;  // nothing to do until a drop begins
  float swayPhase_ = 0.0f;
};

class ParachuteDrop : public Behaviour {
  MECH_COMPONENT(ParachuteDrop, Behaviour)

 public:
  ParachuteDrop() { SetThinks(false); }
  float dropHeight = 26.0f;     // over the landing points
  float aheadDistance = 30.0f;  // from the player to the ring's centre, along the camera's view
  float ringRadius = 8.0f;      // of the landing points
  std::vector<Ref<Paratrooper>> paratroopers;

  void OnEnable() override;
  static void Bind(TypeBinder<ParachuteDrop>& b);
};

}  // namespace mech
