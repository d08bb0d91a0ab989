#pragma once
// Moves its object along a SplinePath at a steady speed, turning it along the path when `follow`
// is on. Pause() holds it where it is for as long as it takes, Resume() goes on from the same
// spot, Stop() ends the ride (only Play() starts it again). At the end of an open path it starts
// over (Loop), turns back (PingPong) or stops (Once); a closed path simply goes round.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech {

class SplinePath;

enum class SplineWrap { Loop, PingPong, Once };
enum class SplineFollowState { Playing, Paused, Stopped };

class SplineFollower : public Behaviour {
  MECH_COMPONENT(SplineFollower, Behaviour)

 public:
  Ref<SplinePath> path;
  float speed = 5.0f;  // units per second of game time
  bool follow = true;  // turn the object along the path
  SplineWrap wrap = SplineWrap::Loop;
  Vec3 offset{0.0f};  // added to the path point, in the path direction's frame
  float startDistance = 0.0f;
  bool playOnStart = true;
  bool snapToClosest = false;  // start from the path point nearest the object instead

  void Play();
  void Pause();
  void Resume();
  void Stop();
  SplineFollowState state() const { return state_; }
  bool paused() const { return state_ == SplineFollowState::Paused; }
  float distance() const { return distance_; }
  void SetDistance(float d);
  int direction() const { return direction_; }  // +1 forward, -1 back (ping-pong)

  void Start() override;
  void Update() override;

  static void Bind(TypeBinder<SplineFollower>& b);

 private:
  void Place();
  SplineFollowState state_ = SplineFollowState::Stopped;
  float distance_ = 0.0f;
  int direction_ = 1;
};

}  // namespace mech

MECH_ENUM_NAMES(mech::SplineWrap, "Loop", "PingPong", "Once")
MECH_ENUM_NAMES(mech::SplineFollowState, "Playing", "Paused", "Stopped")
