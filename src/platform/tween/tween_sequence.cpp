/*
 * Builds a time line of tweens by turning each call into a change to records held in the tween
 * system; the handle itself carries only a reference. Every building method first asks seq()
 * whether the sequence still exists and has not started, and otherwise just returns the handle
 * unchanged. The state's duration doubles as the end of the line, which is where appended parts
 * go.
 */
#include "platform/tween/tween_sequence.h"

#include "platform/core/log.h"
#include "platform/tween/property_tween.h"

namespace mech {

TweenSequence TweenSequence::Create() {
  TweenSequence s;
  TweenSystem* system = detail::CurrentTweenSystem();
  if (!system) return s;
  uint32_t i = system->sequences().Acquire();
  SequenceData& d = system->sequences()[i];
  d.items.clear();
  // Release empties the items but leaves these two as the last sequence had them, so a reused slot
  // needs them reset.
  d.lastStart = 0.0;
  d.lastTime = -1.0;
  s.ref_ = system->Start(TweenKind::Sequence, i, 0.0f);
  // Start gave it the default ease, which would bend the time of every part on the line.
  system->state(s.ref_.slot).ease = Ease::Linear;
  return s;
}

TweenSystem* TweenSequence::seq() const {
  TweenState* s = detail::Find(ref_);
  if (!s) return nullptr;
  if (s->startedUp) {
    // Its parts are placed and sorted when it starts; later changes would not line up.
    Log::Error("TweenSequence: cannot add to a sequence that has started");
    return nullptr;
  }
  return ref_.system;
}

TweenSequence& TweenSequence::Append(const Tween& t) {
  if (auto* s = seq()) s->SequenceAdd(ref_.slot, s->state(ref_.slot).duration, t.ref());
  return *this;
}

TweenSequence& TweenSequence::Join(const Tween& t) {
  if (auto* s = seq()) s->SequenceAdd(ref_.slot, s->sequences()[s->state(ref_.slot).data].lastStart, t.ref());
  return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, const Tween& t) {
  if (auto* s = seq()) s->SequenceAdd(ref_.slot, atSeconds > 0 ? atSeconds : 0.0, t.ref());
  return *this;
}

TweenSequence& TweenSequence::Prepend(const Tween& t) {
  auto* s = seq();
  const TweenState* part = detail::Find(t.ref());
  // Checked before anything moves: shifting for a part that cannot be added would leave a gap at
  // the front. A part lasting 2 s in total moves the rest back by 2 s, then goes in at 0.
  if (s && part && !part->inSequence && part != &s->state(ref_.slot)) {
    s->SequenceShiftAll(ref_.slot, TweenSystem::TotalDuration(*part));
    s->SequenceAdd(ref_.slot, 0.0, t.ref());
  }
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  // Only the end moves: at duration 1.5, an interval of 0.5 makes the next Append start at 2.0.
  if (auto* s = seq(); s && seconds > 0) s->state(ref_.slot).duration += seconds;
  return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
  if (auto* s = seq(); s && seconds > 0) s->SequenceShiftAll(ref_.slot, seconds);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(TweenAction action) {
  if (auto* s = seq()) s->SequenceAddCallback(ref_.slot, s->state(ref_.slot).duration, std::move(action));
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, TweenAction action) {
  if (auto* s = seq()) s->SequenceAddCallback(ref_.slot, atSeconds > 0 ? atSeconds : 0.0, std::move(action));
  return *this;
}

}  // namespace mech
