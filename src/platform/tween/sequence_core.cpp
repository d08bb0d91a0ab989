// The time line behind TweenSequence.
#include <algorithm>

#include "platform/tween/tween_system.h"

namespace mech {

void TweenSystem::SequenceAdd(uint32_t seq, double at, const TweenRef& part) {
  TweenState* p = Resolve(part);
  TweenState& s = states_[seq];
  if (!p || part.system != this || p->inSequence || p == &s) return;
  JoinSequence(part.slot);
  double span = TotalDuration(*p);
  SequenceData& d = sequences_[s.data];
  d.items.push_back({at, span, part, {}});
  d.lastStart = at;
  s.duration = std::max(s.duration, static_cast<float>(at + span));
}

void TweenSystem::SequenceAddCallback(uint32_t seq, double at, TweenAction action) {
  TweenState& s = states_[seq];
  SequenceData& d = sequences_[s.data];
  d.items.push_back({at, 0.0, {}, std::move(action)});
  d.lastStart = at;
  s.duration = std::max(s.duration, static_cast<float>(at));
}

void TweenSystem::SequenceShiftAll(uint32_t seq, double seconds) {
  TweenState& s = states_[seq];
  for (auto& it : sequences_[s.data].items) it.at += seconds;
  s.duration += static_cast<float>(seconds);
}

void TweenSystem::EndParts(uint32_t slot) {
  for (auto& it : sequences_[states_[slot].data].items)
    if (Local(it.tween)) EndQuietly(it.tween.slot);
}

void TweenSystem::RenderSequence(uint32_t slot, float u) {
  TweenState& s = states_[slot];
  SequenceData& d = sequences_[s.data];
  double t = static_cast<double>(Eased(s, u)) * s.duration;
  bool forward = t >= d.lastTime;

  // Callbacks whose place was passed, in the order of passing.
  auto passed = [&](double at) { return forward ? (d.lastTime < at && at <= t) : (t <= at && at < d.lastTime); };
  auto call = [&](const SequenceItem& it) {
    if (it.callback && passed(it.at) && s.OwnerAlive()) it.callback();
  };
  if (forward) {
    for (const auto& it : d.items) call(it);
  } else {
    for (auto it = d.items.rbegin(); it != d.items.rend(); ++it) call(*it);
  }
  d.lastTime = t;
  if (s.killed) return;

  // Parts that share a property must leave the one playing now on top: first the parts not yet
  // reached (latest first, so the earliest one's start value shows), then the finished ones in
  // order, then those under way.
  auto localOf = [&](const SequenceItem& it) { return t < it.at ? -1.0 : std::min(t - it.at, it.span); };
  auto render = [&](const SequenceItem& it, double local) {
    TweenState* c = Local(it.tween);
    if (!c || !c->TargetAlive() || local == c->lastSequenceLocal) return;
    if (local < 0.0 && !c->startedUp) return;
    c->lastSequenceLocal = local;
    Goto(it.tween.slot, local);
  };
  for (auto it = d.items.rbegin(); it != d.items.rend(); ++it)
    if (it->tween.system && localOf(*it) < 0.0) render(*it, -1.0);
  for (const auto& it : d.items)
    if (it.tween.system && localOf(it) >= 0.0 && localOf(it) >= it.span) render(it, it.span);
  for (const auto& it : d.items)
    if (it.tween.system && localOf(it) >= 0.0 && localOf(it) < it.span) render(it, localOf(it));
}

}  // namespace mech
