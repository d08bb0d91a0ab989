/*
 * Uploads the instance values of a pass into one GL buffer and draws batches from it. Upload must
 * come before the pass's draws. Draw then either passes the batch's first instance to GL or,
 * without base instances, moves the attribute pointers to it. Each mesh remembers in
 * instanceSource whether its vertex array already reads from the buffer's start, which saves
 * re-pointing it.
 */
#include "platform/backend/sdl/gl_instance_buffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/backend/sdl/gl_mesh_cache.h"
#include "platform/core/log.h"

namespace mech::gl {

InstanceBuffer::~InstanceBuffer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool InstanceBuffer::ContextHasBaseInstance() {
  if (epoxy_is_desktop_gl()) return epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance");
  return false;  // GLES has it only from 3.2 with an extension of its own, which this does not call
}

void InstanceBuffer::UseBaseInstance(bool wanted) {
  // Asked on first use rather than at construction, because the answer needs a current context.
  if (contextHas_ < 0) contextHas_ = ContextHasBaseInstance() ? 1 : 0;
  const bool on = wanted && contextHas_ == 1;
  // told_ lets the first call through even when the mode stays at its default, so the choice is
  // logged once.
  if (on == baseInstance_ && told_) return;
  baseInstance_ = on;
  told_ = true;
  Log::Info(on ? "render: instanced draws start at a base instance"
               : std::string("render: instanced draws re-point their instance attributes (") +
                     (contextHas_ == 1 ? "base instances switched off" : "the context has no base instances") + ")");
}

void InstanceBuffer::Upload(const std::vector<InstanceData>& instances) {
  if (!vbo_) glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The store grows to at least double: from 1000 bytes, a need of 1200 gives 2000 and a need of
  // 3000 gives 3000. It never shrinks.
  size_t bytes = instances.size() * sizeof(InstanceData);
  // A fresh store each pass, so the driver need not wait for the last pass's draws to finish. The
  // buffer keeps its name, so vertex arrays pointed at it read the new store.
  if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void InstanceBuffer::Draw(GpuMesh& mesh, int indexCount, size_t indexOffset, uint32_t first, uint32_t count) {
  if (!vbo_) return;  // nothing uploaded yet
  const auto* indices = reinterpret_cast<const void*>(indexOffset);
  if (!baseInstance_) {
    Point(first);
    mesh.instanceSource = 0;  // pointed elsewhere than the start now
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, indices, static_cast<GLsizei>(count));
    return;
  }
  // The vertex array keeps its pointers between draws, so this runs once per mesh until a draw
  // without base instances clears the mark.
  if (mesh.instanceSource != vbo_) {
    Point(0);
    mesh.instanceSource = vbo_;
  }
  glDrawElementsInstancedBaseInstance(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, indices, static_cast<GLsizei>(count),
                                      first);
}

void InstanceBuffer::Point(uint32_t first) const {
  // glVertexAttribPointer records the buffer bound at the time of the call, so this bind must come
  // first.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t base = static_cast<size_t>(first) * sizeof(InstanceData);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  auto attribute = [&](unsigned location, int components, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
    // A divisor of 1 advances the attribute per instance instead of per vertex.
    glVertexAttribDivisor(location, 1);
  };
  // A matrix takes one location per column: the model 3 to 6, the normal matrix 7 to 9, then four
  // vectors at 10 to 13. The vertex shader has to use the same order.
  unsigned loc = kFirstLocation;
  for (int column = 0; column < 4; column++)
    attribute(loc++, 4, offsetof(InstanceData, model) + sizeof(Vec4) * static_cast<size_t>(column));
  for (int column = 0; column < 3; column++)
    attribute(loc++, 3, offsetof(InstanceData, normalMatrix) + sizeof(Vec3) * static_cast<size_t>(column));
  attribute(loc++, 4, offsetof(InstanceData, color));
  attribute(loc++, 4, offsetof(InstanceData, pattern));
  attribute(loc++, 4, offsetof(InstanceData, patternA));
  attribute(loc, 4, offsetof(InstanceData, patternB));
}

}  // namespace mech::gl
