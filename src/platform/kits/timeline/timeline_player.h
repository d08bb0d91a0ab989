#pragma once
// A player for an authored cutscene timeline. The game only references one (the intro cutscene)
// and never drives it, so this is honestly small: it keeps a clock with play, pause, stop and a
// state, and holds the timeline's name and length. It plays no tracks: nothing is animated,
// shown or sounded by it. Should the game ever need tracks, they belong here.
#include <string>

#include "platform/core/component.h"

namespace mech {

enum class PlayState { Stopped, Playing, Paused };
enum class TimelineWrap { None, Hold, Loop };

class TimelinePlayer : public Behaviour {
  MECH_COMPONENT(TimelinePlayer, Behaviour)

 public:
  std::string timeline;                    // name of the authored asset, for diagnostics
  float duration = 10.0f;                  // seconds
  TimelineWrap wrap = TimelineWrap::None;  // at the end: stop, hold the last moment, or start over
  bool playOnAwake = false;

  void Play();
  void Pause();
  void Resume();
  void Stop();  // back to the start, stopped
  PlayState state() const { return state_; }
  float time() const { return time_; }

  void Awake() override;
  void Update() override;

  static void Bind(TypeBinder<TimelinePlayer>& b);

 private:
  PlayState state_ = PlayState::Stopped;
  float time_ = 0.0f;
};

}  // namespace mech

MECH_ENUM_NAMES(mech::PlayState, "Stopped", "Playing", "Paused")
MECH_ENUM_NAMES(mech::TimelineWrap, "None", "Hold", "Loop")
