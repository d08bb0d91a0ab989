#pragma once
// Single-instance lookup for scene-wide controllers. The cache fills on the first read, refills
// after its object is destroyed, and never creates anything: with no T in the loaded scenes (no
// active one, unless kIncludeInactive) the answer is none. Duplicates are not policed; the first
// found stays the answer while it lives.
#include <mutex>

#include "platform/core/engine.h"

namespace mech {

template <class T, bool kIncludeInactive = false>
class Singleton : public Behaviour {
 public:
  static T* Instance() {
    std::lock_guard lock(m_Lock);
    if (!m_Instance) {
      Engine* engine = Engine::TryGet();
      T* found = engine ? engine->FindObjectOfType<T>(kIncludeInactive) : nullptr;
      m_Instance = Ref<T>(found);
      // A T may declare `static void OnInstanceFound(T&)` (befriending its Singleton base when it
      // is private) to adopt what a lookup found, e.g. to keep it across scene loads. It runs under
      // the lookup's lock and must not read Instance.
      if constexpr (requires { T::OnInstanceFound(*found); })
        if (found) T::OnInstanceFound(*found);
    }
    return m_Instance.get();
  }
  // Replaces the cached instance (the level object does this when it becomes active).
  static void SetInstance(T* instance) {
    std::lock_guard lock(m_Lock);
    m_Instance = Ref<T>(instance);
  }

 protected:
  // The cached instance as it stands, without a lookup.
  static T* Cached() {
    std::lock_guard lock(m_Lock);
    return m_Instance.get();
  }

 private:
  static inline Ref<T> m_Instance;
  static inline std::mutex m_Lock;
};

}  // namespace mech
