#pragma once
// Implemented by a game component that wants to be told when the player has watched a rewarded
// video to its reward. The call always comes on the main thread, from the frame.
namespace mech {

class RewardedVideoListenrer {
 public:
  virtual ~RewardedVideoListenrer() = default;
  virtual void RewardedVideoComplete() = 0;
};

}  // namespace mech
