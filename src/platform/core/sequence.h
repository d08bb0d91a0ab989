#pragma once
// Timed sequences as C++20 coroutines. A behaviour starts one with StartSequence(Foo()); inside,
//   co_await WaitSeconds{2};        // game time (scaled)
//   co_await WaitRealSeconds{1};    // real time
//   co_await NextFrame{};           // the next frame
//   co_await EndOfFrame{};          // after this frame's rendering
//   co_await NextFixedStep{};       // after the next physics step
//   co_await WaitUntil{[&]{ return ready; }};
//   co_await Other();               // run another sequence to its end
// A sequence never outlives its owner: stopping or deactivating the owner destroys its frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace mech {

struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct NextFixedStep {};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

enum class WaitKind : uint8_t { None, GameTime, RealTime, Frame, EndOfFrame, FixedStep, Condition };

struct SequenceState;
struct SequenceChildAwaiter;

class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    SequenceState* state = nullptr;
    Handle parent;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct WaitAwaiter {
      SequenceState* state;
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle) noexcept {}
      void await_resume() noexcept {}
    };
    WaitAwaiter await_transform(WaitSeconds w);
    WaitAwaiter await_transform(WaitRealSeconds w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(NextFixedStep);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitWhile w);

    SequenceChildAwaiter await_transform(Sequence child);
  };

  Sequence() = default;
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() { Reset(); }

  bool done() const { return !handle_ || handle_.done(); }

 private:
  friend class SequenceRunner;
  friend struct SequenceChildAwaiter;
  explicit Sequence(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaiting another sequence runs it to its end inside the caller's sequence.
struct SequenceChildAwaiter {
  Sequence child;
  bool await_ready() noexcept { return child.done(); }
  std::coroutine_handle<> await_suspend(Sequence::Handle parent) noexcept;
  void await_resume() noexcept {}
};

inline SequenceChildAwaiter Sequence::promise_type::await_transform(Sequence child) {
  return SequenceChildAwaiter{std::move(child)};
}

}  // namespace mech
