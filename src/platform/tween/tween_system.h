#pragma once
// Drives every tween of one engine, once a frame after Update (Phase::AfterUpdate), each on its
// own clock: game tweens by the frame's game delta, real-time ones by its real delta. A tween made
// during an update first moves in the next one.
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/tween_core.h"

namespace mech {

class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;

  void Add(std::shared_ptr<TweenCore> core);
  void Update(double gameDelta, double realDelta);

  // Tweens whose target (or id) is `key`: kill, pause, play; the number affected.
  int Kill(const void* key, bool complete);
  int KillAll(bool complete);
  int SetPaused(const void* key, bool paused);
  bool IsTweening(const void* key) const;
  size_t activeCount() const;

 private:
  template <class F>
  int ForEachMatching(const void* key, F&& f);
  Engine& engine_;
  int hook_ = 0;
  bool updating_ = false;
  std::vector<std::shared_ptr<TweenCore>> tweens_;
  std::vector<std::shared_ptr<TweenCore>> added_;  // made during an update
};

}  // namespace mech
