#pragma once
// Single-instance lookup for scene-wide controllers. The cache fills on the first read, refills
// after its object is destroyed, and never creates anything: with no active T in the loaded
// scenes the answer is none. Duplicates are not policed; the first found stays the answer while
// it lives.
#include <mutex>

#include "platform/core/engine.h"

namespace mech {

template <class T>
class Singleton : public Behaviour {
 public:
  static T* Instance() {
    std::lock_guard lock(m_Lock);
    if (!m_Instance) {
      Engine* engine = Engine::TryGet();
      m_Instance = engine ? Ref<T>(engine->FindObjectOfType<T>(false)) : Ref<T>();
    }
    return m_Instance.get();
  }
  // Replaces the cached instance (the level object does this when it becomes active).
  static void SetInstance(T* instance) {
    std::lock_guard lock(m_Lock);
    m_Instance = Ref<T>(instance);
  }

 private:
  static inline Ref<T> m_Instance;
  static inline std::mutex m_Lock;
};

}  // namespace mech
