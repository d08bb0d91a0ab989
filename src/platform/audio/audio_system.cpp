/*
 * Keeps a list of busy sources and leaves the sounding to an optional output: a hook in the
 * engine's input phase runs Step, which advances the subtitles and the sources, drops idle ones
 * and sends fresh mixes to the output. Sources enter the list through Track, and their voices go
 * through StartVoice and StopVoice, which skip the output when none is attached. Gain, pan and
 * pause are worked out anew by MixFor, so a changed volume or position reaches the output at the
 * next Step.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/subtitles.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace mech {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(Phase::Input, kHookOrder, [this] { Step(); });
}

AudioSystem::~AudioSystem() {
  // The hook's lambda holds this, so it has to go before the object does.
  engine_.RemoveHook(hook_);
  output_.reset();
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  output_ = std::move(output);
  if (!output_) return;
  for (auto& r : active_) {
    AudioSource* s = r.get();
    if (!s) continue;
    // Tests playing_ without paused_, so a clip held by a pause is handed over too, with the pause
    // carried in its mix.
    if (s->playing_)
      output_->Start(s->voice_, s->playingClip_, static_cast<float>(s->time_), s->loop, MixFor(*s, 1.0f));
    for (auto& shot : s->oneShots_)
      output_->Start(shot.id, shot.clip, static_cast<float>(shot.elapsed), false, MixFor(*s, shot.volumeScale));
  }
}

AudioListener* AudioSystem::listener() const {
  // Searched from the back, so the latest added listener that is active wins, and an earlier one
  // takes over when it is disabled.
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
    if (AudioListener* l = it->get(); l && l->isActiveAndEnabled()) return l;
  return nullptr;
}

void AudioSystem::AddListener(AudioListener* l) {
  RemoveListener(l);
  listeners_.emplace_back(l);
}

void AudioSystem::RemoveListener(AudioListener* l) {
  std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r.get() == l; });
}

int AudioSystem::playingSourceCount() const {
  return static_cast<int>(
      std::count_if(active_.begin(), active_.end(), [](const Ref<AudioSource>& r) { return r && r->isPlaying(); }));
}

void AudioSystem::Track(AudioSource* s) {
  // A second entry would advance the source twice in one Step.
  for (auto& r : active_)
    if (r.get() == s) return;
  active_.emplace_back(s);
}

void AudioSystem::StartVoice(AudioSource& s, VoiceId id, const AudioClipPtr& clip, double from, bool loop,
                             float volumeScale) {
  if (!clip->subtitle.empty()) Log::Info(clip->subtitle);
  if (!clip->spokenText.empty()) Subtitles::Say(clip->spokenText, clip->length() - static_cast<float>(from));
  if (output_) output_->Start(id, clip, static_cast<float>(from), loop, MixFor(s, volumeScale));
}

void AudioSystem::StopVoice(VoiceId id) {
  if (output_) output_->Stop(id);
}

VoiceMix AudioSystem::MixFor(const AudioSource& s, float volumeScale) const {
  VoiceMix mix;
  mix.pitch = s.pitch;
  mix.paused = s.paused_ || listenerPaused;
  mix.gain = s.mute ? 0.0f
                    : std::max(0.0f, s.volume * volumeScale * listenerVolume *
                                         std::clamp(MixerVolumes::Current().Of(s.group), 0.0f, 1.0f));
  float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  AudioListener* l = listener();
  if (blend > 0.0f && l) {
    Vec3 offset = s.transform().position() - l->transform().position();
    float distance = glm::length(offset);
    // Inverse-distance rolloff between the source's near and far distances.
    float near = std::max(s.minDistance, 0.01f);
    // With near 1 and distance 4 the attenuation is 0.25; at blend 0.5 the gain is then multiplied
    // by 0.5 + 0.5 * 0.25 = 0.625.
    float attenuation = distance <= near ? 1.0f : near / std::min(distance, std::max(s.maxDistance, near));
    if (distance >= s.maxDistance) attenuation = 0.0f;
    mix.gain *= 1.0f - blend + blend * attenuation;
    if (distance > 1e-4f) mix.pan = blend * glm::dot(offset / distance, l->transform().right());
  }
  return mix;
}

void AudioSystem::Step() {
  const double dt = engine_.time().realDelta;
  Subtitles::Advance(dt);
  auto sources = active_;  // a finished clip may end an object whose source is in the list
  for (auto& r : sources)
    if (AudioSource* s = r.get()) s->Advance(dt, listenerPaused);
  // Dead and idle entries go before the loop below, which uses each pointer without a null check.
  std::erase_if(active_, [](const Ref<AudioSource>& r) { return !r || !r->busy(); });
  if (!output_) return;
  for (auto& r : active_) {
    AudioSource* s = r.get();
    if (s->playing_) output_->Mix(s->voice_, MixFor(*s, 1.0f));
    for (auto& shot : s->oneShots_) output_->Mix(shot.id, MixFor(*s, shot.volumeScale));
  }
}

MixerVolumes& MixerVolumes::Current() {
  static MixerVolumes volumes;
  return volumes;
}

}  // namespace mech
