#include "platform/backend/sdl/gl_instance_buffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace mech::gl {

InstanceBuffer::~InstanceBuffer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

void InstanceBuffer::Upload(const std::vector<InstanceData>& instances) {
  if (!vbo_) glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t bytes = instances.size() * sizeof(InstanceData);
  // A fresh store each pass, so the driver need not wait for the last pass's draws to finish.
  if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void InstanceBuffer::Point(uint32_t first) const {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t base = static_cast<size_t>(first) * sizeof(InstanceData);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  auto attribute = [&](unsigned location, int components, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
    glVertexAttribDivisor(location, 1);
  };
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
