#pragma once
// Sound settings of the motion effects. Kept for completeness: no code reads it yet.
#include <memory>

#include "foundation/data_asset.h"

namespace mech {

class AudioClip;

class SoundConfiguration : public SingletonDataAsset<SoundConfiguration> {
 public:
  std::shared_ptr<AudioClip> tweenClipFX;
};

}  // namespace mech
