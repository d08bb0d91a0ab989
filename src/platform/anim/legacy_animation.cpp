/*
 * Plays named clips on a model, with a playback state for each. Play, CrossFade and Stop only
 * change those states; Evaluate then moves fade weights and clip times on, poses the parts through
 * the mixer and sends the clip events last. State is the common lookup and may add the default
 * clip as it goes.
 */
#include "platform/anim/legacy_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_system.h"
#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace mech {

Animation::Animation() { SetThinks(false); }
Animation::~Animation() = default;

// Made on first use, with this object's transform as the root that curve paths start from.
ClipMixer& Animation::Mixer() {
  if (!mixer_) mixer_ = std::make_unique<ClipMixer>(transform());
  return *mixer_;
}

// Adding under a name already in use swaps the clip but keeps that state's speed, time and weight.
// A null clip is ignored.
void Animation::AddClip(AnimationClipPtr c, const std::string& name) {
  if (!c) return;
  std::string key = name.empty() ? c->name() : name;
  for (auto& s : states_)
    if (s->name == key) {
      s->clip = std::move(c);
      return;
    }
  auto s = std::make_unique<AnimationState>();
  s->clip = std::move(c);
  s->name = key;
  // States are held by pointer, so an AnimationState handed out earlier survives growth of the
  // vector, though not RemoveClip.
  states_.push_back(std::move(s));
}

void Animation::RemoveClip(const std::string& name) {
  states_.erase(std::remove_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name == name; }),
                states_.end());
}

AnimationState* Animation::State(const std::string& name) {
  for (auto& s : states_)
    if (s->name == name) return s.get();
  // The default clip is playable by its name without being added.
  if (clip && name == clip->name()) {
    AddClip(clip);
    // The loop above found no such name, so AddClip has appended the new state at the back.
    return states_.back().get();
  }
  return nullptr;
}

AnimationClipPtr Animation::GetClip(const std::string& name) const {
  for (const auto& s : states_)
    if (s->name == name) return s->clip;
  if (clip && clip->name() == name) return clip;
  return nullptr;
}

void Animation::SetSpeed(const std::string& name, float speed) {
  if (AnimationState* s = State(name)) s->speed = speed;
}

bool Animation::Play(const std::string& name) {
  AnimationState* target = State(name);
  if (!target) {
    Log::Error("Animation on " + gameObject().name() + ": no clip named " + name);
    return false;
  }
  // A clip that is already playing goes on from where it is, so asking again each frame is harmless.
  const bool already = target->enabled;
  // This clears the target too, which is why its enabled flag is read beforehand.
  for (auto& s : states_) {
    s->enabled = false;
    s->weight = 0.0f;
  }
  target->enabled = true;
  target->weight = 1.0f;
  // A clip with negative speed starts at its end: with length 2 it runs from 2 down to 0.
  if (!already) target->time = target->speed < 0.0f ? target->length() : 0.0;
  fadingTo_.clear();
  return true;
}

bool Animation::Play() { return clip ? Play(clip->name()) : false; }

void Animation::CrossFade(const std::string& name, float fadeSeconds) {
  AnimationState* target = State(name);
  if (!target) {
    Log::Error("Animation on " + gameObject().name() + ": no clip named " + name);
    return;
  }
  // With nothing playing there is no pose to fade from, so the clip starts at full weight.
  if (fadeSeconds <= 0.0f || !isPlaying()) {
    Play(name);
    return;
  }
  // A target that is already playing keeps its time and is only faded up.
  if (!target->enabled) {
    target->enabled = true;
    target->weight = 0.0f;
    target->time = 0.0;
  }
  fadingTo_ = name;
  fadeDuration_ = fadeSeconds;
  fadeElapsed_ = 0.0f;
}

// The parts keep the pose last written, because Evaluate returns early while no state is enabled.
void Animation::Stop() {
  for (auto& s : states_) {
    s->enabled = false;
    s->time = 0.0;
  }
  fadingTo_.clear();
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = State(name)) {
    s->enabled = false;
    s->time = 0.0;
  }
}

void Animation::Rewind(const std::string& name) {
  if (AnimationState* s = State(name)) s->time = 0.0;
}

bool Animation::IsPlaying(const std::string& name) const {
  for (const auto& s : states_)
    if (s->name == name) return s->enabled;
  return false;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::Evaluate(float seconds) {
  if (!isPlaying()) return;
  // An event handler may destroy this component; the Ref lets the dispatch loop notice.
  Ref<Animation> self(this);
  if (!fadingTo_.empty()) {
    fadeElapsed_ += seconds;
    float w = fadeDuration_ > 0.0f ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    // With a 0.3 s fade, 0.1 s in, the target is at about 0.33 and the others at most 0.67. The
    // min keeps a clip that was already faint from rising again.
    for (auto& s : states_) s->weight = s->name == fadingTo_ ? w : std::min(s->weight, 1.0f - w);
    if (w >= 1.0f) {
      for (auto& s : states_)
        if (s->name != fadingTo_) s->enabled = false;
      fadingTo_.clear();
    }
  }

  ClipMixer& mixer = Mixer();
  mixer.Begin();
  // Copies: events may add, remove or replay clips.
  std::vector<AnimationState*> playing;
  for (auto& s : states_)
    if (s->enabled) playing.push_back(s.get());
  // Each event travels with its clip, so sending it does not depend on a state that an earlier
  // handler may have removed.
  std::vector<std::pair<AnimationClipPtr, const ClipEvent*>> due;
  for (AnimationState* s : playing) {
    if (!s->clip) continue;
    double before = s->time;
    s->time += static_cast<double>(seconds) * s->speed;
    std::vector<const ClipEvent*> events;
    // Events are collected only for forward playback.
    if (s->speed >= 0.0f) s->clip->EventsBetween(before, s->time, events);
    for (const ClipEvent* e : events) due.emplace_back(s->clip, e);
    // A step in reverse can pass the start, so the sample time is held at 0.
    mixer.Accumulate(s->clip, std::max(s->time, 0.0), s->weight);
    // Tested after Accumulate, so a clip that ends in this step still contributes its final pose
    // to Apply.
    bool ended = !s->clip->loop() && (s->speed >= 0.0f ? s->time >= s->length() : s->time <= 0.0);
    if (ended) {  // the last pose stays; the clip is rewound for its next play
      s->enabled = false;
      s->time = 0.0;
    }
  }
  mixer.Apply();
  for (auto& [keep, e] : due) {
    gameObject().SendMessage(e->function, e->argument, true);
    // The Ref is tested first, as gameObject() may only be called on a living component. The
    // remaining events are dropped.
    if (!self || !gameObject().activeInHierarchy()) return;
  }
}

void Animation::OnEnable() {
  gameObject().engine().System<AnimationSystem>().Register(this);
  // OnDisable leaves the states alone, so a default clip that was still playing goes on from its
  // old time.
  if (playAutomatically && clip) Play(clip->name());
}

void Animation::OnDisable() {
  if (auto* system = gameObject().engine().FindSystem<AnimationSystem>()) system->Unregister(this);
}

// Play and Stop are overloaded: PlayByName and the cast each give the binder one definite
// function.
void Animation::Bind(TypeBinder<Animation>& b) {
  b.Field("playAutomatically", &Animation::playAutomatically)
      .Op("Play", &Animation::PlayByName)
      .Op("Stop", static_cast<void (Animation::*)()>(&Animation::Stop))
      .ReadOnly("isPlaying", [](Animation& a) { return a.isPlaying(); });
}

}  // namespace mech
