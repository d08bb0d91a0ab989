#include "platform/backend/sdl/gl_mesh_programs.h"

#include <string>

#include "platform/backend/sdl/gl_shaders.h"

namespace mech::gl {

MeshProgram* MeshPrograms::Get(const MeshVariant& variant) {
  auto [it, fresh] = programs_.try_emplace(variant.Key());
  if (!fresh) return it->second.get();
  auto p = std::make_unique<MeshProgram>();
  p->variant = variant;
  const std::string fragment = std::string("#version 330 core\n") + variant.Defines() + shaders::kMeshFragmentBody;
  const std::string name = std::string(variant.instanced ? "instanced mesh " : "mesh ") + variant.Defines();
  const char* vertex = variant.instanced ? shaders::kMeshInstancedVertex : shaders::kMeshVertex;
  if (!p->program.Build(name.c_str(), vertex, fragment.c_str())) return nullptr;  // stays null
  Program& g = p->program;
  p->model = g.Uniform("uModel");
  p->normalMatrix = g.Uniform("uNormalMatrix");
  p->objectScale = g.Uniform("uObjectScale");
  p->color = g.Uniform("uColor");
  p->emission = g.Uniform("uEmission");
  p->texA = g.Uniform("uTexA");
  p->texB = g.Uniform("uTexB");
  p->texScale = g.Uniform("uTexScale");
  p->pointPosRange = g.Uniform("uPointPosRange");
  p->pointColor = g.Uniform("uPointColor");
  it->second = std::move(p);
  return it->second.get();
}

}  // namespace mech::gl
