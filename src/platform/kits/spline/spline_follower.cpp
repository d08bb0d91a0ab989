/*
 * Carries an object along a path by keeping one number, distance_, and turning it into a pose.
 * While playing, Update advances that distance, settles what happens at the ends and calls Place,
 * which asks the path for a point and tangent. Play and SetDistance also call Place, so the object
 * moves at once instead of at the next Update.
 */
#include "platform/kits/spline/spline_follower.h"

#include <algorithm>

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/kits/spline/spline_path.h"

namespace mech {

void SplineFollower::Start() {
  if (!path) path = GetComponent<SplinePath>();
  distance_ = (snapToClosest && path) ? path->ClosestDistance(transform().position()) : startDistance;
  if (playOnStart) Play();
}

// Leaves distance_ as it is, so the ride goes on from the current spot; call SetDistance to begin
// elsewhere.
void SplineFollower::Play() {
  state_ = SplineFollowState::Playing;
  Place();
}

void SplineFollower::Pause() {
  if (state_ == SplineFollowState::Playing) state_ = SplineFollowState::Paused;
}

void SplineFollower::Resume() {
  if (state_ == SplineFollowState::Paused) state_ = SplineFollowState::Playing;
}

void SplineFollower::Stop() { state_ = SplineFollowState::Stopped; }

void SplineFollower::SetDistance(float d) {
  distance_ = d;
  Place();
}

void SplineFollower::Update() {
  if (state_ != SplineFollowState::Playing || !path) return;
  float len = path->length();
  if (len <= 0.0f) return;
  distance_ += speed * Time::deltaTime() * static_cast<float>(direction_);
  // A closed path has no ends, so the wrap setting is ignored here.
  if (path->closed) {
    distance_ = Repeat(distance_, len);
  } else if (distance_ > len || distance_ < 0.0f) {
    switch (wrap) {
      case SplineWrap::Loop:
        distance_ = Repeat(distance_, len);
        break;
      case SplineWrap::PingPong:
        // Reflects the overshoot back onto the path: with a length of 100, 103 becomes 97 and -3
        // becomes 3.
        distance_ = distance_ > len ? 2.0f * len - distance_ : -distance_;
        // Needed when one step exceeds the whole path: 250 on a length of 100 reflects to -50,
        // which is held at 0.
        distance_ = std::clamp(distance_, 0.0f, len);
        direction_ = -direction_;
        break;
      case SplineWrap::Once:
        distance_ = std::clamp(distance_, 0.0f, len);
        // Place still runs below, so the object comes to rest exactly at the end.
        state_ = SplineFollowState::Stopped;
        break;
    }
  }
  Place();
}

void SplineFollower::Place() {
  if (!path) return;
  Vec3 point, tangent;
  path->GetPointAndTangentAtDistance(distance_, point, tangent);
  // Multiplying by the direction makes the object face its travel on the way back, and turns the
  // offset with it.
  Quat along = LookRotation(tangent * static_cast<float>(direction_));
  transform().SetPosition(point + along * offset);
  if (follow) transform().SetRotation(along);
}

void SplineFollower::Bind(TypeBinder<SplineFollower>& b) {
  b.Field("path", &SplineFollower::path)
      .Field("speed", &SplineFollower::speed)
      .Field("follow", &SplineFollower::follow)
      .Field("wrap", &SplineFollower::wrap)
      .ReadOnly("state", [](SplineFollower& f) { return f.state(); })
      .ReadOnly("distance", [](SplineFollower& f) { return f.distance(); })
      .Op("Play", &SplineFollower::Play)
      .Op("Pause", &SplineFollower::Pause)
      .Op("Resume", &SplineFollower::Resume)
      .Op("Stop", &SplineFollower::Stop)
      .Op("SetDistance", &SplineFollower::SetDistance);
}

}  // namespace mech
