#pragma once
// One traffic car: it drives its lane on a spline path follower, stops and honks while a person
// or another car stands in front of it, and turns its wheels while it drives.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"

namespace mech {

class Collider;
class SplineFollower;

class TrafficAI : public Behaviour {
  MECH_COMPONENT(TrafficAI, Behaviour)

 public:
  Ref<AudioSource> audioSource;
  std::vector<AudioClipPtr> hornClips;  // an empty slot plays nothing
  std::vector<Ref<GameObject>> wheels;  // the first four turn
  bool isInTrigger = false;
  SequenceHandle HornSequence;
  Ref<SplineFollower> spline;

  // Where the probe looks, from the car: up and ahead, and how wide.
  static constexpr float kProbeUp = 3.2f;
  static constexpr float kProbeAhead = 4.0f;
  static constexpr float kProbeRadius = 2.5f;
  static constexpr float kWheelDegreesPerStep = 25.0f;

  bool CheckCollider(Collider& other);
  static bool isObstruction(GameObject& go);
  void StartHornRoutine();
  void OnLevelEnd();
  // One probe now (the sequence calls this every 0.2-0.6 s of real time).
  void Probe();
  int hornsSounded() const { return hornsSounded_; }

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  static void Bind(TypeBinder<TrafficAI>& b);

 private:
  Sequence CollisionDetectionSystem();
  Sequence HornManager();
  void Release();
  bool IsOwn(const Collider& c) const;
  int hornsSounded_ = 0;
};

}  // namespace mech
