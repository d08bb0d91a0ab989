/*
 * Keeps the clocks of one main clip and any number of overlapping one-shots, each tied to a voice
 * in the AudioSystem. Starting a sound takes a new voice and has the system track this source;
 * Advance then moves the clocks and stops voices whose clip has run out. The state here decides
 * what is playing, not the output.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace mech {

AudioSource::AudioSource() { SetThinks(false); }
AudioSource::~AudioSource() = default;

AudioSystem& AudioSource::system() { return gameObject().engine().System<AudioSystem>(); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;  // a switched-off source stays silent until it is back
  // On a paused source Play only resumes; otherwise it restarts from 0, cutting off the running
  // voice.
  if (paused_) {
    UnPause();
    return;
  }
  AudioSystem& sys = system();
  if (playing_) sys.StopVoice(voice_);
  playing_ = false;
  time_ = 0.0;
  // Without a clip the old playback has still been stopped above.
  if (!clip) return;
  playing_ = true;
  // Remembers what was started, so assigning another clip meanwhile does not change the length
  // Advance and SetTime use.
  playingClip_ = clip;
  voice_ = sys.NewVoice();
  sys.StartVoice(*this, voice_, clip, 0.0, loop, 1.0f);
  sys.Track(this);
}

// One-shots never loop, do not disturb the main clip and are not held by Pause.
void AudioSource::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
  if (!shot || !isActiveAndEnabled()) return;
  AudioSystem& sys = system();
  VoiceId id = sys.NewVoice();
  oneShots_.push_back({id, shot, volumeScale, 0.0});
  sys.StartVoice(*this, id, shot, 0.0, false, volumeScale);
  sys.Track(this);
}

void AudioSource::Stop() {
  // The system may be absent here; the source's own state is cleared either way.
  AudioSystem* sys = gameObject().engine().FindSystem<AudioSystem>();
  if (sys && playing_) sys->StopVoice(voice_);
  for (auto& s : oneShots_)
    if (sys) sys->StopVoice(s.id);
  oneShots_.clear();
  playing_ = paused_ = false;
  time_ = 0.0;
  playingClip_.reset();
}

void AudioSource::Pause() {
  // Ignored when nothing plays, otherwise a later Play would merely resume and start no voice.
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::SetTime(float seconds) {
  const AudioClipPtr& c = playing_ ? playingClip_ : clip;
  float length = c ? c->length() : 0.0f;
  // Clamped to the clip's length, or to 0 without a clip. On a stopped source the value lasts only
  // until Play, which resets it.
  time_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(length));
  if (playing_) {  // the output restarts the voice at the new place
    AudioSystem& sys = system();
    sys.StopVoice(voice_);
    voice_ = sys.NewVoice();
    sys.StartVoice(*this, voice_, playingClip_, time_, loop, 1.0f);
  }
}

void AudioSource::Advance(double dt, bool listenerPaused) {
  if (listenerPaused) return;
  AudioSystem& sys = system();
  // A negative pitch still moves time forward, and at pitch 0 the clocks stand still.
  const double rate = std::abs(pitch);
  if (playing_ && !paused_ && playingClip_) {
    time_ += dt * rate;
    double length = playingClip_->length();
    if (time_ >= length) {
      if (loop && length > 0.0) {
        // The overshoot is kept for steady looping: 2.25 s into a 2 s clip becomes 0.25. A clip of
        // zero length goes to the branch below and ends, even when looping.
        time_ = std::fmod(time_, length);
      } else {
        sys.StopVoice(voice_);
        playing_ = false;
        time_ = 0.0;
        playingClip_.reset();
      }
    }
  }
  for (auto& s : oneShots_) s.elapsed += dt * rate;
  // Finished one-shots have their voice stopped as they are removed from the list.
  std::erase_if(oneShots_, [&](const OneShot& s) {
    if (s.elapsed < s.clip->length()) return false;
    sys.StopVoice(s.id);
    return true;
  });
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

// Stopping clears the position and the one-shots, so re-enabling never resumes; with playOnAwake
// the clip starts over.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Bind(TypeBinder<AudioSource>& b) {
  b.Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("group", &AudioSource::group)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause)
      .ReadOnly("isPlaying", [](AudioSource& s) { return s.isPlaying(); })
      .ReadOnly("oneShotCount", [](AudioSource& s) { return s.oneShotCount(); })
      .ReadOnly("time", [](AudioSource& s) { return s.time(); })
      .ReadOnly("clip", [](AudioSource& s) { return s.clip ? s.clip->name() : std::string(); });
}

}  // namespace mech
