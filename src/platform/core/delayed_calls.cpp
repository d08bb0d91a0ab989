/*
 * Keeps one-shot actions with an absolute due time on either the real or the game clock. After
 * computes that time from the current engine's clock, and Run fires what has come due, dropping
 * calls whose owner is dead.
 */
#include "platform/core/delayed_calls.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace mech {

uint64_t DelayedCalls::After(double seconds, std::function<void()> action, bool realTime, const Object* owner) {
  double now = 0.0;
  if (Engine* e = Engine::TryGet()) now = realTime ? e->time().realTime : e->time().gameTime;
  calls_.push_back(
      {nextId_++, now + seconds, realTime, owner != nullptr, owner ? owner->life() : nullptr, std::move(action)});
  return calls_.back().id;
}

bool DelayedCalls::Kill(uint64_t id) {
  auto it = std::find_if(calls_.begin(), calls_.end(), [id](const Call& c) { return c.id == id; });
  if (it == calls_.end()) return false;
  calls_.erase(it);
  return true;
}

bool DelayedCalls::IsPending(uint64_t id) const {
  return std::any_of(calls_.begin(), calls_.end(), [id](const Call& c) { return c.id == id; });
}

void DelayedCalls::Run(double gameTime, double realTime) {
  std::vector<Call> due;
  for (auto it = calls_.begin(); it != calls_.end();) {
    double now = it->realTime ? realTime : gameTime;
    if (it->hasOwner && !(it->owner && it->owner->alive)) {
      it = calls_.erase(it);
      continue;
    }
    // The small tolerance keeps rounding in the summed clock from delaying a call by a frame.
    if (now + 1e-9 >= it->due) {
      due.push_back(std::move(*it));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) { return a.due < b.due; });
  // Due calls have already left calls_, so an action may schedule or kill others without
  // disturbing this loop. Owners are checked again because an earlier action may have destroyed
  // one.
  for (auto& c : due) {
    if (c.hasOwner && !(c.owner && c.owner->alive)) continue;
    c.action();
  }
}

}  // namespace mech
