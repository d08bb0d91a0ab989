#pragma once
// Data assets: objects that hold settings and live outside any scene, for the whole run.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/ref.h"

namespace mech {

class DataAsset : public Object {
 public:
  ~DataAsset() override = default;
};

class DataAssets {
 public:
  // Loads (keeps) an asset for the rest of the run and returns it.
  template <class T>
  static T& Add(std::unique_ptr<T> asset) {
    T& ref = *asset;
    All().push_back(std::move(asset));
    return ref;
  }
  template <class T>
  static T* FindFirst() {
    for (auto& a : All())
      if (auto* t = dynamic_cast<T*>(a.get())) return t;
    return nullptr;
  }
  static void Unload(DataAsset* asset);  // for tests

 private:
  static std::vector<std::unique_ptr<DataAsset>>& All();
};

// The same lookup as Singleton, for data assets: searches every loaded asset of type T.
template <class T>
class SingletonDataAsset : public DataAsset {
 public:
  static T* Instance() {
    std::lock_guard lock(m_Lock);
    if (!m_Instance) m_Instance = Ref<T>(DataAssets::FindFirst<T>());
    return m_Instance.get();
  }

 private:
  static inline Ref<T> m_Instance;
  static inline std::mutex m_Lock;
};

}  // namespace mech
