#pragma once
// The time line behind TweenSequence.
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/tween_core.h"

namespace mech {

class SequenceCore final : public TweenCore {
 public:
  struct Item {
    double at = 0.0;
    double span = 0.0;  // the part's delay and loops
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
  };

  SequenceCore() { ease = Ease::Linear; }
  void Add(double at, std::shared_ptr<TweenCore> tween);
  void AddCallback(double at, std::function<void()> action);
  void ShiftAll(double seconds);  // makes room at the front
  double length() const { return duration; }
  double lastStart() const { return lastStart_; }
  const std::vector<Item>& items() const { return items_; }

  void Startup() override;
  void Render(float u) override;
  void Rewind() override { lastTime_ = -1.0; }
  void OnEnd() override;  // its parts end with it

 private:
  std::vector<Item> items_;
  double lastStart_ = 0.0;
  double lastTime_ = -1.0;  // the time line position last rendered; -1 before the first
};

}  // namespace mech
