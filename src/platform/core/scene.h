#pragma once
// Scenes by build index (0 main menu, 1 gameplay). A scene is a builder function that creates the
// scene's objects; loading takes effect at the start of the next frame.
#include <functional>
#include <string>
#include <vector>

namespace mech {

class Engine;

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
  std::function<void(Engine&)> build;
};

class SceneRegistry {
 public:
  static void Register(int buildIndex, std::string name, std::function<void(Engine&)> build);
  static const SceneInfo* Find(int buildIndex);
  static std::vector<int> BuildIndices();  // every registered scene, in order
  static void Clear();
};

class SceneManager {
 public:
  static void LoadScene(int buildIndex);
  static int GetActiveSceneBuildIndex();
  static std::string GetActiveSceneName();
};

}  // namespace mech
