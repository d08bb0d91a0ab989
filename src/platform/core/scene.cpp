/*
 * Keeps the scene builders in one map by build index, while SceneManager passes loading and
 * queries on to the Engine.
 */
#include "platform/core/scene.h"

#include <map>

#include "platform/core/engine.h"

namespace mech {

// Built on first use, so Register also works during static initialisation.
static std::map<int, SceneInfo>& Scenes() {
  static std::map<int, SceneInfo> scenes;
  return scenes;
}

void SceneRegistry::Register(int buildIndex, std::string name, std::function<void(Engine&)> build) {
  // Registering an index again replaces its scene.
  Scenes()[buildIndex] = SceneInfo{buildIndex, std::move(name), std::move(build)};
}

// The pointer leads into the map, so it must not be kept past Clear.
const SceneInfo* SceneRegistry::Find(int buildIndex) {
  auto it = Scenes().find(buildIndex);
  return it == Scenes().end() ? nullptr : &it->second;
}

std::vector<int> SceneRegistry::BuildIndices() {
  std::vector<int> out;
  for (const auto& [index, info] : Scenes()) out.push_back(index);
  return out;
}

void SceneRegistry::Clear() { Scenes().clear(); }

void SceneManager::LoadScene(int buildIndex) { Engine::Get().LoadScene(buildIndex); }
int SceneManager::GetActiveSceneBuildIndex() { return Engine::Get().activeSceneIndex(); }
std::string SceneManager::GetActiveSceneName() { return Engine::Get().activeSceneName(); }

}  // namespace mech
