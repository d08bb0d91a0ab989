#include "platform/tween/sequence_core.h"

#include <algorithm>

namespace mech {

void SequenceCore::Add(double at, std::shared_ptr<TweenCore> tween) {
  if (!tween || tween->inSequence || tween.get() == this) return;
  tween->inSequence = true;  // its own system entry drops out at the next update
  tween->paused = false;
  double span = tween->TotalDuration();
  items_.push_back({at, span, std::move(tween), {}});
  lastStart_ = at;
  duration = std::max(duration, static_cast<float>(at + span));
}

void SequenceCore::AddCallback(double at, std::function<void()> action) {
  items_.push_back({at, 0.0, nullptr, std::move(action)});
  lastStart_ = at;
  duration = std::max(duration, static_cast<float>(at));
}

void SequenceCore::ShiftAll(double seconds) {
  for (auto& it : items_) it.at += seconds;
  duration += static_cast<float>(seconds);
}

void SequenceCore::OnEnd() {
  for (auto& it : items_)
    if (it.tween) it.tween->EndQuietly();
}

void SequenceCore::Startup() {
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
}

void SequenceCore::Render(float u) {
  double t = static_cast<double>(Eased(u)) * duration;
  bool forward = t >= lastTime_;

  // Callbacks whose place was passed, in the order of passing.
  auto passed = [&](double at) { return forward ? (lastTime_ < at && at <= t) : (t <= at && at < lastTime_); };
  auto call = [&](const Item& it) {
    if (it.callback && passed(it.at) && OwnerAlive()) it.callback();
  };
  if (forward) {
    for (const auto& it : items_) call(it);
  } else {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) call(*it);
  }
  lastTime_ = t;
  if (killed) return;

  // Parts that share a property must leave the one playing now on top: first the parts not yet
  // reached (latest first, so the earliest one's start value shows), then the finished ones in
  // order, then those under way.
  auto localOf = [&](const Item& it) { return t < it.at ? -1.0 : std::min(t - it.at, it.span); };
  auto render = [&](const Item& it, double local) {
    TweenCore& c = *it.tween;
    if (c.killed || !c.TargetAlive() || local == c.lastSequenceLocal) return;
    if (local < 0.0 && !c.startedUp) return;
    c.lastSequenceLocal = local;
    c.Goto(local);
  };
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->tween && localOf(*it) < 0.0) render(*it, -1.0);
  for (const auto& it : items_)
    if (it.tween && localOf(it) >= 0.0 && localOf(it) >= it.span) render(it, it.span);
  for (const auto& it : items_)
    if (it.tween && localOf(it) >= 0.0 && localOf(it) < it.span) render(it, localOf(it));
}

}  // namespace mech
