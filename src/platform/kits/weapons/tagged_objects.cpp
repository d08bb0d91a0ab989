#include "platform/kits/weapons/tagged_objects.h"

namespace mech {

const std::vector<Ref<GameObject>>& TaggedObjects::With(const std::string& tag) {
  uint64_t frame = engine_.time().frameCount;
  Entry& entry = byTag_[tag];
  if (entry.frame != frame) Gather(frame);
  return entry.objects;
}

void TaggedObjects::Gather(uint64_t frame) {
  // The engine keeps its objects by tag; only the active ones count here.
  for (auto& [tag, entry] : byTag_) {
    entry.frame = frame;
    entry.objects.clear();
    for (GameObject* go : engine_.ObjectsTagged(tag))
      if (go->activeInHierarchy() && !go->destroyRequested()) entry.objects.emplace_back(go);
  }
}

}  // namespace mech
