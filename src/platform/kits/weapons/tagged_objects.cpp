#include "platform/kits/weapons/tagged_objects.h"

namespace mech {

const std::vector<Ref<GameObject>>& TaggedObjects::With(const std::string& tag) {
  uint64_t frame = engine_.time().frameCount;
  Entry& entry = byTag_[tag];
  if (entry.frame != frame) Gather(frame);
  return entry.objects;
}

void TaggedObjects::Gather(uint64_t frame) {
  // One walk refreshes every tag anyone has asked for.
  for (auto& [tag, entry] : byTag_) {
    entry.frame = frame;
    entry.objects.clear();
  }
  engine_.ForEachObject(
      [&](GameObject& go) {
        if (go.destroyRequested()) return;
        auto it = byTag_.find(go.tag());
        if (it != byTag_.end()) it->second.objects.emplace_back(&go);
      },
      false);
}

}  // namespace mech
