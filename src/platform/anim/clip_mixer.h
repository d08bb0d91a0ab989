#pragma once
// Writes weighted clip samples onto the transforms of one model. Each animated property of a part
// is a channel with the rest value it had when first animated. A channel covered with less than
// full weight (during a fade) blends towards that rest value, and one that the playing clips stop
// covering is put back to rest once, so parts come back when a state that moved them ends; after
// that it is left alone, so gameplay code may move parts that no playing clip touches.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace mech {

class ClipMixer {
 public:
  explicit ClipMixer(Transform& root) : root_(&root) {}

  void Begin();
  void Accumulate(const AnimationClipPtr& clip, double playbackTime, float weight);
  void Apply();
  // Forget which clip curves reach which parts (after the hierarchy changed); rest values stay.
  void ClearBindings() { bindings_.clear(); }

 private:
  struct Channel {
    Ref<Transform> target;
    ClipProperty property;
    Vec3 restVector{0.0f};
    Quat restRotation{1, 0, 0, 0};
    Vec3 sumVector{0.0f};
    Quat sumRotation{0, 0, 0, 0};
    float weight = 0.0f;
    bool wasAnimated = false;
  };
  const std::vector<int>& BindingFor(const AnimationClipPtr& clip);
  int ChannelFor(const std::string& path, ClipProperty property);

  Ref<Transform> root_;
  std::vector<Channel> channels_;
  std::map<std::pair<std::string, ClipProperty>, int> channelIndex_;
  std::map<const AnimationClip*, std::pair<AnimationClipPtr, std::vector<int>>> bindings_;
};

// "" → root; a path of child names; a bare name not found among the children is searched for
// anywhere below, so clips need not know how deep a part sits in a procedural model.
Transform* ResolvePart(Transform& root, const std::string& path);

}  // namespace mech
