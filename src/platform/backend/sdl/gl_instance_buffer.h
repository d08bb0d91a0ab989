#pragma once
// The per-instance values of one camera pass in one GL buffer, and the vertex attributes that
// read a batch's share of it (locations 3 to 13, one step per instance) on the bound mesh.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/draw_list.h"

namespace mech::gl {

class InstanceBuffer {
 public:
  static constexpr unsigned kFirstLocation = 3;

  ~InstanceBuffer();
  void Upload(const std::vector<InstanceData>& instances);
  // Points the instance attributes of the bound vertex array at instances from `first` on.
  void Point(uint32_t first) const;

 private:
  unsigned int vbo_ = 0;
  size_t capacity_ = 0;
};

}  // namespace mech::gl
