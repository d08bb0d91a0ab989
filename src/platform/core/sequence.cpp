/*
 * Runs coroutines as timed sequences. Start resumes a sequence at once, up to its first wait; each
 * co_await records in the shared SequenceState what it waits for, and the three Run passes resume
 * whatever is due. Nested sequences share their root's state, whose leaf names the innermost
 * coroutine, the one to resume. Stopping only marks a state; its frame is freed in Compact once no
 * pass is under way, so indices and references stay valid during a pass.
 */
#include "platform/core/sequence.h"

#include <algorithm>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/sequence_runner.h"

namespace mech {

// ---------------------------------------------------------------- promise

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    // The parent becomes the leaf again and goes on at once, in the same frame. With no parent,
    // control returns to Resume.
    if (p.state) p.state->leaf = p.parent;
    return p.parent;
  }
  return std::noop_coroutine();
}

// The exception ends only this coroutine: it still reaches its final suspend, so a waiting parent
// continues as if the child had finished normally.
void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("sequence ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("sequence ended by an exception");
  }
}

std::coroutine_handle<> SequenceChildAwaiter::await_suspend(Sequence::Handle parent) noexcept {
  Sequence::promise_type& cp = child.handle_.promise();
  // Waits inside the child must land in the state the runner looks at. The child's frame is owned
  // by the awaiter in the parent's frame, so destroying the root destroys the whole chain.
  cp.state = parent.promise().state;
  cp.parent = parent;
  if (cp.state) cp.state->leaf = child.handle_;
  return child.handle_;
}

namespace {
Sequence::promise_type::WaitAwaiter Wait(SequenceState* s, WaitKind kind, double until) {
  if (s) {
    s->wait = kind;
    s->until = until;
    // RunFrameWaits skips a wait stamped with the current frame, so even WaitSeconds{0} lasts
    // until the next one.
    s->frameStamp = Engine::Get().time().frameCount;
    s->condition = nullptr;
  }
  return {s};
}
}  // namespace

Sequence::promise_type::WaitAwaiter Sequence::promise_type::await_transform(WaitSeconds w) {
  // Begun at game time 10, WaitSeconds{2} ends in the first frame pass at 12 or later.
  return Wait(state, WaitKind::GameTime, Engine::Get().time().gameTime + w.seconds);
}
Sequence::promise_type::WaitAwaiter Sequence::promise_type::await_transform(WaitRealSeconds w) {
  return Wait(state, WaitKind::RealTime, Engine::Get().time().realTime + w.seconds);
}
Sequence::promise_type::WaitAwaiter Sequence::promise_type::await_transform(NextFrame) {
  return Wait(state, WaitKind::Frame, 0);
}
Sequence::promise_type::WaitAwaiter Sequence::promise_type::await_transform(EndOfFrame) {
  return Wait(state, WaitKind::EndOfFrame, 0);
}
Sequence::promise_type::WaitAwaiter Sequence::promise_type::await_transform(NextFixedStep) {
  return Wait(state, WaitKind::FixedStep, 0);
}
Sequence::promise_type::WaitAwaiter Sequence::promise_type::await_transform(WaitUntil w) {
  auto a = Wait(state, WaitKind::Condition, 0);
  if (state) {
    // Set after Wait, which clears the condition.
    state->condition = std::move(w.condition);
    state->conditionIsWhile = false;
  }
  return a;
}
Sequence::promise_type::WaitAwaiter Sequence::promise_type::await_transform(WaitWhile w) {
  auto a = Wait(state, WaitKind::Condition, 0);
  if (state) {
    state->condition = std::move(w.condition);
    state->conditionIsWhile = true;
  }
  return a;
}

// ---------------------------------------------------------------- runner

SequenceRunner::~SequenceRunner() { Clear(); }

void SequenceRunner::Clear() {
  byId_.clear();
  // Moved out first: destroying a frame runs its locals' destructors, and a call from them into
  // the runner then finds empty lists instead of half-destroyed ones.
  auto states = std::move(states_);
  states_.clear();
  states.clear();  // destroys the frames
}

SequenceHandle SequenceRunner::Start(const Behaviour* owner, Sequence sequence) {
  // An empty or finished sequence gets the zero handle, which matches nothing because ids start at
  // 1.
  if (sequence.done()) return {};
  auto owned = std::make_unique<SequenceState>();
  SequenceState& s = *owned;
  s.id = nextId_++;
  s.owner = owner;
  if (owner) s.ownerLife = owner->life();
  s.root = std::move(sequence);
  // Must come before the first resume, or the first wait would have no state to record itself in.
  s.root.handle_.promise().state = &s;
  s.leaf = s.root.handle_;
  states_.push_back(std::move(owned));
  byId_[s.id] = &s;
  SequenceHandle handle{s.id};
  // Holds off Compact while the sequence runs, even if it starts or stops others. The handle may
  // already be finished when it is returned.
  passDepth_++;
  Resume(s);
  passDepth_--;
  if (passDepth_ == 0) Compact();
  return handle;
}

void SequenceRunner::Resume(SequenceState& s) {
  // A dead owner stops the sequence here, before any of its code can touch that owner.
  if (s.stopped || (s.ownerLife && !s.ownerLife->alive)) {
    s.stopped = true;
    return;
  }
  // Cleared before resuming, since the coroutine sets its next wait while it runs.
  s.wait = WaitKind::None;
  s.running = true;
  s.leaf.resume();
  s.running = false;
  if (s.root.done()) s.stopped = true;
}

void SequenceRunner::Stop(SequenceHandle handle) {
  auto it = byId_.find(handle.id);
  if (it == byId_.end()) return;
  // A sequence that stops itself runs on to its next suspension and is freed after the pass.
  it->second->stopped = true;
  if (passDepth_ == 0 && !it->second->running) Compact();
}

void SequenceRunner::StopAll(const Behaviour* owner) {
  bool any = false;
  for (auto& s : states_)
    if (s->owner == owner && !s->stopped) {
      s->stopped = true;
      any = true;
    }
  if (any && passDepth_ == 0) {
    bool running = std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->running; });
    if (!running) Compact();
  }
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
  auto it = byId_.find(handle.id);
  return it != byId_.end() && !it->second->stopped;
}

void SequenceRunner::Compact() {
  // Frames are destroyed only here, never while one of them runs.
  std::vector<std::unique_ptr<SequenceState>> dead;
  // The stable partition keeps the remaining sequences in the order they were started.
  auto keep = std::stable_partition(states_.begin(), states_.end(), [](auto& s) { return !s->stopped || s->running; });
  for (auto it = keep; it != states_.end(); ++it) {
    byId_.erase((*it)->id);
    dead.push_back(std::move(*it));
  }
  states_.erase(keep, states_.end());
  // Frames go last, when both containers are consistent again, because destructors in them may
  // call the runner.
  dead.clear();
}

void SequenceRunner::RunFrameWaits() {
  const TimeState& t = Engine::Get().time();
  passDepth_++;
  // Sequences started during the pass lie beyond n and are left for a later one. Indexing is
  // needed because Start can reallocate states_; the states themselves do not move.
  for (size_t i = 0, n = states_.size(); i < n && i < states_.size(); i++) {
    SequenceState& s = *states_[i];
    if (s.stopped || s.running || s.frameStamp >= t.frameCount) continue;
    bool ready = false;
    switch (s.wait) {
      case WaitKind::GameTime:
        ready = t.gameTime + 1e-9 >= s.until;
        break;
      case WaitKind::RealTime:
        ready = t.realTime + 1e-9 >= s.until;
        break;
      case WaitKind::Frame:
        ready = true;
        break;
      case WaitKind::Condition: {
        bool c = s.condition ? s.condition() : true;
        ready = s.conditionIsWhile ? !c : c;
        break;
      }
      default:
        break;
    }
    if (ready) Resume(s);
  }
  passDepth_--;
  if (passDepth_ == 0) Compact();
}

void SequenceRunner::RunEndOfFrame() {
  passDepth_++;
  for (size_t i = 0, n = states_.size(); i < n && i < states_.size(); i++) {
    SequenceState& s = *states_[i];
    // No frame stamp is checked, so a wait begun earlier in this frame ends in it. A sequence that
    // waits for the end of frame again is not revisited in this pass.
    if (!s.stopped && !s.running && s.wait == WaitKind::EndOfFrame) Resume(s);
  }
  passDepth_--;
  if (passDepth_ == 0) Compact();
}

void SequenceRunner::RunFixedStep() {
  passDepth_++;
  for (size_t i = 0, n = states_.size(); i < n && i < states_.size(); i++) {
    SequenceState& s = *states_[i];
    // Each call resumes a waiting sequence at most once, so a loop over NextFixedStep advances one
    // turn per call.
    if (!s.stopped && !s.running && s.wait == WaitKind::FixedStep) Resume(s);
  }
  passDepth_--;
  if (passDepth_ == 0) Compact();
}

}  // namespace mech
