#include "platform/tween/tween_sequence.h"

#include "platform/core/log.h"
#include "platform/tween/sequence_core.h"

namespace mech {

TweenSequence TweenSequence::Create() {
  TweenSequence s;
  s.core_ = detail::Register(std::make_shared<SequenceCore>()).core();
  return s;
}

SequenceCore* TweenSequence::seq() const {
  auto* s = static_cast<SequenceCore*>(core_.get());
  if (s && s->startedUp) {
    // Its parts are placed and sorted when it starts; later changes would not line up.
    Log::Error("TweenSequence: cannot add to a sequence that has started");
    return nullptr;
  }
  return s;
}

TweenSequence& TweenSequence::Append(const Tween& t) {
  if (auto* s = seq()) s->Add(s->length(), t.core());
  return *this;
}

TweenSequence& TweenSequence::Join(const Tween& t) {
  if (auto* s = seq()) s->Add(s->lastStart(), t.core());
  return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, const Tween& t) {
  if (auto* s = seq()) s->Add(atSeconds > 0 ? atSeconds : 0.0, t.core());
  return *this;
}

TweenSequence& TweenSequence::Prepend(const Tween& t) {
  if (auto* s = seq(); s && t.core()) {
    s->ShiftAll(t.core()->TotalDuration());
    s->Add(0.0, t.core());
  }
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  if (auto* s = seq(); s && seconds > 0) s->duration += seconds;
  return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
  if (auto* s = seq(); s && seconds > 0) s->ShiftAll(seconds);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> action) {
  if (auto* s = seq()) s->AddCallback(s->length(), std::move(action));
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> action) {
  if (auto* s = seq()) s->AddCallback(atSeconds > 0 ? atSeconds : 0.0, std::move(action));
  return *this;
}

}  // namespace mech
