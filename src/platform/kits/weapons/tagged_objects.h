#pragma once
// Active objects by tag, gathered at most once per frame for everyone who asks from the engine's
// objects by tag: lock-on launchers look for candidates every frame, and a walk over a whole city
// would cost more than all the rest of their work. Objects tagged later in the same frame join in
// the next.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"

namespace mech {

class TaggedObjects final : public EngineSystem {
 public:
  explicit TaggedObjects(Engine& engine) : engine_(engine) {}
  // This frame's active objects carrying `tag` (some may have been destroyed since: check them).
  const std::vector<Ref<GameObject>>& With(const std::string& tag);

 private:
  struct Entry {
    uint64_t frame = ~0ull;
    std::vector<Ref<GameObject>> objects;
  };
  void Gather(uint64_t frame);
  Engine& engine_;
  std::unordered_map<std::string, Entry> byTag_;
};

}  // namespace mech
