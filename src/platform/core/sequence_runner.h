#pragma once
// Runs the timed sequences of all behaviours, each at the point of the frame its wait asks for.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace mech {

class Behaviour;

struct SequenceState {
  uint64_t id = 0;
  Sequence root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  double until = 0.0;
  uint64_t frameStamp = 0;
  std::function<bool()> condition;
  bool conditionIsWhile = false;
  const Behaviour* owner = nullptr;
  LifeRef ownerLife;
  bool stopped = false;
  bool running = false;
};

class SequenceRunner {
 public:
  SequenceRunner() = default;
  ~SequenceRunner();
  SequenceHandle Start(const Behaviour* owner, Sequence sequence);
  void Stop(SequenceHandle handle);
  void StopAll(const Behaviour* owner);
  bool IsRunning(SequenceHandle handle) const;

  // The three points of the frame at which sequences resume.
  void RunFrameWaits();
  void RunEndOfFrame();
  void RunFixedStep();

  size_t count() const { return byId_.size(); }
  void Clear();

 private:
  void Resume(SequenceState& s);
  void Compact();
  std::vector<std::unique_ptr<SequenceState>> states_;
  std::unordered_map<uint64_t, SequenceState*> byId_;
  uint64_t nextId_ = 1;
  int passDepth_ = 0;
};

}  // namespace mech
