#pragma once
// GPU copies of meshes, uploaded on first draw and again when a mesh's version moves on. Entries
// whose mesh is gone are released by Sweep.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/mesh.h"

namespace mech::gl {

struct GpuMesh {
  unsigned int vao = 0, vbo = 0, ibo = 0;
  uint64_t version = 0;
  std::weak_ptr<Mesh> source;
  // The instance buffer whose start the vertex array's instance attributes read (0: none, or
  // pointed at some batch's first instance).
  unsigned int instanceSource = 0;
};

class MeshCache {
 public:
  ~MeshCache();
  // Binds the mesh's vertex array, uploading first if needed.
  GpuMesh& Bind(const MeshPtr& mesh);
  void Sweep();  // drop the copies of meshes nobody holds any more
  size_t size() const { return entries_.size(); }

 private:
  static void Upload(GpuMesh& gpu, const Mesh& mesh);
  static void Release(GpuMesh& gpu);
  std::unordered_map<uint64_t, GpuMesh> entries_;
};

}  // namespace mech::gl
