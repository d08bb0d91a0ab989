#pragma once
// Pickups (coins and checkpoints, health), the pickup factory, the slam kill box and the timed
// self-destruct of effect objects.
#include <vector>

#include "foundation/singleton.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"

namespace mech {

class BoxCollider;

class PickupManager : public Singleton<PickupManager> {
  MECH_COMPONENT(PickupManager, Singleton<PickupManager>)

 public:
  PickupManager() { SetThinks(false); }
  std::vector<Prefab> pickups;        // dropped where enemies fall
  std::vector<Prefab> randomPickups;  // scattered when a level starts
  void Spawn(const Transform& point);
  void SpawnRandomPickups(const Transform& point);
};

class AddCoins : public Behaviour {
  MECH_COMPONENT(AddCoins, Behaviour)

 public:
  AddCoins() { SetThinks(false); }
  bool isTarget = false;
  int addAmount = 10;
  Ref<GameObject> party;
  bool collected() const { return once_; }

  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;
  static void Bind(TypeBinder<AddCoins>& b);

 private:
  Ref<AudioSource> pickupSound_;
  bool once_ = false;
};

class AddHealth : public Behaviour {
  MECH_COMPONENT(AddHealth, Behaviour)

 public:
  AddHealth() { SetThinks(false); }
  int addAmount = 50;
  bool collected() const { return once_; }

  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;
  static void Bind(TypeBinder<AddHealth>& b);

 private:
  Ref<AudioSource> pickupSound_;
  bool once_ = false;
};

// The slam kill box: a trigger added 0.7 s after the jump key and kept 2 s; it kills at most one
// soldier in its lifetime.
class AddCollider : public Behaviour {
  MECH_COMPONENT(AddCollider, Behaviour)

 public:
  Vec3 Size{6.0f, 3.0f, 6.0f};
  Vec3 Center{0.0f, 0.0f, 0.0f};
  void Update() override;
  void OnTriggerStay(Collider& other) override;
  void AddBoxCollider();
  static void Bind(TypeBinder<AddCollider>& b);

 private:
  Sequence KillBox();
  bool stop_ = false;
  bool once_ = false;
};

class TimedDestroy : public Behaviour {
  MECH_COMPONENT(TimedDestroy, Behaviour)

 public:
  TimedDestroy() { SetThinks(false); }
  float timeToDestroy = 5.0f;
  Vec3 endScale{1.0f, 1.0f, 0.0f};
  void OnEnable() override;
};

}  // namespace mech
