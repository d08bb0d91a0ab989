#pragma once
// Places of one size for many objects, carved from chunks that are never given back. Places
// handed out one after another sit side by side, so a pass over objects made together streams
// through memory instead of jumping over the heap; a released place is handed out again, the
// last released first (it is likely still in the cache). A pool is constant-initialised and has
// nothing to destroy, so objects that outlive static destruction may still give their places
// back. Like the engine objects it serves, a pool belongs to one thread.
#include <cstddef>

namespace mech {

class SlabPool {
 public:
  // Places of `size` bytes aligned to `align` (a power of two), `perChunk` to a chunk.
  constexpr SlabPool(size_t size, size_t align, size_t perChunk)
      : stride_(RoundUp(size < sizeof(FreePlace) ? sizeof(FreePlace) : size, align)),
        align_(align < alignof(FreePlace) ? alignof(FreePlace) : align),
        perChunk_(perChunk) {}
  SlabPool(const SlabPool&) = delete;
  SlabPool& operator=(const SlabPool&) = delete;

  void* Allocate();
  void Free(void* place);
  size_t stride() const { return stride_; }

 private:
  struct FreePlace {
    FreePlace* next;
  };
  static constexpr size_t RoundUp(size_t n, size_t align) { return (n + align - 1) / align * align; }
  void Grow();

  size_t stride_;
  size_t align_;
  size_t perChunk_;
  FreePlace* free_ = nullptr;
  char* next_ = nullptr;  // the current chunk's first place never handed out
  char* end_ = nullptr;
  // Chunks in a list through their first bytes: all of them stay reachable from here.
  void* chunks_ = nullptr;
};

}  // namespace mech
