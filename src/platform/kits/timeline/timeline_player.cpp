/*
 * Runs a clock with play, pause and stop states. Update adds frame time while playing and, on
 * reaching duration, lets wrap decide whether to stop, hold or start over.
 */
#include "platform/kits/timeline/timeline_player.h"

#include "platform/core/binding_json.h"
#include "platform/core/math.h"
#include "platform/core/time.h"

namespace mech {

void TimelinePlayer::Awake() {
  if (playOnAwake) Play();
}

// Keeps time_, so playing after Pause continues, while after Stop it begins at 0.
void TimelinePlayer::Play() { state_ = PlayState::Playing; }

void TimelinePlayer::Pause() {
  if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void TimelinePlayer::Resume() {
  if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void TimelinePlayer::Stop() {
  state_ = PlayState::Stopped;
  time_ = 0.0f;
}

void TimelinePlayer::Update() {
  if (state_ != PlayState::Playing) return;
  time_ += Time::deltaTime();
  if (time_ < duration) return;
  switch (wrap) {
    case TimelineWrap::None:
      Stop();
      break;
    case TimelineWrap::Hold:
      // The state stays Playing, so time_ is pinned to the end again on each update.
      time_ = duration;
      break;
    case TimelineWrap::Loop:
      // Keeps the overshoot: 10.3 with a duration of 10 continues at 0.3. A duration of zero stays
      // at 0.
      time_ = duration > 0.0f ? Repeat(time_, duration) : 0.0f;
      break;
  }
}

void TimelinePlayer::Bind(TypeBinder<TimelinePlayer>& b) {
  b.Field("timeline", &TimelinePlayer::timeline)
      .Field("duration", &TimelinePlayer::duration)
      .ReadOnly("state", [](TimelinePlayer& t) { return t.state(); })
      .ReadOnly("time", [](TimelinePlayer& t) { return t.time(); })
      .Op("Play", &TimelinePlayer::Play)
      .Op("Pause", &TimelinePlayer::Pause)
      .Op("Resume", &TimelinePlayer::Resume)
      .Op("Stop", &TimelinePlayer::Stop);
}

}  // namespace mech
