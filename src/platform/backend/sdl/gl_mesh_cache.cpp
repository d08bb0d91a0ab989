/*
 * Keeps one set of GL objects per mesh id and refreshes it when the mesh's version differs. Bind
 * finds or creates the entry, uploads if needed and leaves the vertex array bound for drawing.
 * Entries hold only a weak reference, so the cache does not keep meshes alive, and Sweep frees
 * those whose mesh is gone.
 */
#include "platform/backend/sdl/gl_mesh_cache.h"

#include <epoxy/gl.h>

#include <vector>

namespace mech::gl {
namespace {
// Interleaved as the attribute pointers in Upload expect: 12 bytes of position, 12 of normal and 4
// of colour.
struct Vertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
};
}  // namespace

// Deletes GL objects, so the context must still be current.
MeshCache::~MeshCache() {
  for (auto& [id, gpu] : entries_) Release(gpu);
}

GpuMesh& MeshCache::Bind(const MeshPtr& mesh) {
  // Inserting into an unordered_map does not move its elements, so the returned reference stays
  // valid until Sweep erases the entry.
  GpuMesh& gpu = entries_[mesh->id()];
  // The vao test catches a new entry, whose version 0 could equal the mesh's own.
  if (gpu.version != mesh->version() || !gpu.vao) {
    Upload(gpu, *mesh);
    gpu.version = mesh->version();
    gpu.source = mesh;
  }
  glBindVertexArray(gpu.vao);
  return gpu;
}

void MeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
  // A re-upload keeps the same names, so instance attributes already set on the vertex array, and
  // instanceSource with them, stay valid.
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
  }
  std::vector<Vertex> vertices(mesh.positions.size());
  for (size_t i = 0; i < vertices.size(); i++) {
    Vertex& v = vertices[i];
    const Vec3& p = mesh.positions[i];
    // Short or missing arrays are filled in: normals point up and colours are white.
    Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : kUp;
    Vec4 c = i < mesh.colors.size() ? glm::clamp(mesh.colors[i], 0.0f, 1.0f) : Vec4(1.0f);
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    // Adding 0.5 rounds to nearest, so 0.5 becomes 128. The clamp above keeps the result within a
    // byte.
    for (int k = 0; k < 4; k++) v.color[k] = static_cast<uint8_t>(c[k] * 255.0f + 0.5f);
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so the vertex array must be bound
  // before this.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
}

void MeshCache::Release(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
  if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
  gpu = GpuMesh{};
}

void MeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      Release(it->second);
      // erase returns the next entry, so the iterator is not advanced again.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace mech::gl
