#include "platform/core/slab_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Places not handed out are poisoned, so that a use after release is caught as with the heap.
#define MECH_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define MECH_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define MECH_POISON(p, n) ((void)(p), (void)(n))
#define MECH_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace mech {

void SlabPool::Grow() {
  // The chunk's header (the link to the previous chunk) takes one alignment's worth of bytes.
  const size_t header = RoundUp(sizeof(void*), align_);
  char* chunk = static_cast<char*>(::operator new(header + stride_ * perChunk_, std::align_val_t(align_)));
  *reinterpret_cast<void**>(chunk) = chunks_;
  chunks_ = chunk;
  next_ = chunk + header;
  end_ = next_ + stride_ * perChunk_;
  MECH_POISON(next_, stride_ * perChunk_);
}

void* SlabPool::Allocate() {
  if (free_) {
    FreePlace* place = free_;
    MECH_UNPOISON(place, stride_);
    free_ = place->next;
    return place;
  }
  if (next_ == end_) Grow();
  char* place = next_;
  next_ += stride_;
  MECH_UNPOISON(place, stride_);
  return place;
}

void SlabPool::Free(void* p) {
  if (!p) return;
  auto* place = static_cast<FreePlace*>(p);
  place->next = free_;
  free_ = place;
  MECH_POISON(place, stride_);
}

}  // namespace mech
