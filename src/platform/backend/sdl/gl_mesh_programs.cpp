/*
 * Builds shader programs per variant on demand and keeps them under the variant's key. Get
 * assembles the sources, compiles them and looks up the uniform locations once, so later calls
 * only search the map. ReleaseIdle removes programs that the current lighting and fog do not need.
 */
#include "platform/backend/sdl/gl_mesh_programs.h"

#include <string>

#include "platform/backend/sdl/gl_shaders.h"

namespace mech::gl {
namespace {
// The distances the variants agree on, as GLSL numbers.
const std::string& Constants() {
  static const std::string text = "#define SPEC_FADE_START " + std::to_string(MeshVariant::kSpecularFadeStart) +
                                  "\n#define SPEC_FADE_END " + std::to_string(MeshVariant::kVertexLightingDistance) +
                                  "\n";
  return text;
}
}  // namespace

MeshProgram* MeshPrograms::Get(const MeshVariant& variant) {
  // The slot is made before building and starts null. If the build fails it stays so, and later
  // calls return null without compiling again.
  auto [it, fresh] = programs_.try_emplace(variant.Key());
  if (!fresh) return it->second.get();
  auto p = std::make_unique<MeshProgram>();
  p->variant = variant;
  // GLSL wants #version first, and the defines must precede the shared lighting code that both
  // stages include.
  const std::string head =
      std::string("#version 330 core\n") + variant.Defines() + Constants() + shaders::kMeshLighting;
  const std::string vertex = head + shaders::kMeshVertexBody;
  const std::string fragment = head + shaders::kMeshFragmentBody;
  const std::string name = "mesh " + variant.Defines();
  if (!p->program.Build(name.c_str(), vertex.c_str(), fragment.c_str())) return nullptr;  // stays null
  Program& g = p->program;
  p->model = g.Uniform("uModel");
  p->normalMatrix = g.Uniform("uNormalMatrix");
  p->objectScale = g.Uniform("uObjectScale");
  p->color = g.Uniform("uColor");
  p->emission = g.Uniform("uEmission");
  p->texA = g.Uniform("uTexA");
  p->texB = g.Uniform("uTexB");
  p->texScale = g.Uniform("uTexScale");
  p->pointPosInvRange = g.Uniform("uPointPosInvRange");
  p->pointColor = g.Uniform("uPointColor");
  it->second = std::move(p);
  return it->second.get();
}

// A program goes only if it is built, not pinned, unused since the given frame and unfit for the
// current lights and fog. Pointers that Get returned for it are then dangling, so callers must ask
// again.
size_t MeshPrograms::ReleaseIdle(uint64_t usedSince, int directionalLights, int fogMode) {
  return std::erase_if(programs_, [&](const auto& entry) {
    const MeshProgram* p = entry.second.get();
    // A variant that did not build stays as the null it is: building it again would fail again.
    return p && !p->pinned && p->lastUsedFrame < usedSince && !p->variant.Serves(directionalLights, fogMode);
  });
}

}  // namespace mech::gl
