#pragma once
// The per-instance values of one camera pass in one GL buffer, and the vertex attributes that
// read a batch's share of it (locations 3 to 13, one step per instance) on a mesh's vertex array.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/draw_list.h"

namespace mech::gl {

struct GpuMesh;

class InstanceBuffer {
 public:
  static constexpr unsigned kFirstLocation = 3;

  ~InstanceBuffer();
  // Whether the current context can start a draw at a base instance (GL 4.2 or
  // GL_ARB_base_instance; not GL 3.3 without it, nor GLES 3).
  static bool ContextHasBaseInstance();
  // With base instances (where the context has them) each mesh's vertex array reads the instance
  // attributes from the buffer's start, set once, and a draw says where its instances begin;
  // without, every draw re-points eleven attributes (33 GL calls and a new vertex layout for the
  // driver to check). On by default where the context allows it.
  void UseBaseInstance(bool wanted);
  bool usesBaseInstance() const { return baseInstance_; }
  void Upload(const std::vector<InstanceData>& instances);
  // Draws `count` instances, from the pass's instance `first` on, of the indices from byte
  // `indexOffset` of the mesh whose vertex array is bound.
  void Draw(GpuMesh& mesh, int indexCount, size_t indexOffset, uint32_t first, uint32_t count);

 private:
  // Points the instance attributes of the bound vertex array at instances from `first` on.
  void Point(uint32_t first) const;
  unsigned int vbo_ = 0;
  size_t capacity_ = 0;
  bool baseInstance_ = false;
  int contextHas_ = -1;  // ContextHasBaseInstance, asked once (-1: not yet)
  bool told_ = false;    // the log says which way draws go, once and on each change
};

}  // namespace mech::gl
