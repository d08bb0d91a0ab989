#pragma once
// Places of one size for many objects, carved from chunks that are never given back. Places
// handed out one after another sit side by side, so a pass over objects made together streams
// through memory instead of jumping over the heap; a released place is handed out again, the
// last released first (it is likely still in the cache). A pool is constant-initialised and has
// nothing to destroy, so objects that outlive static destruction may still give their places
// back. Like the engine objects it serves, a pool belongs to one thread.
#include <cstddef>
#include <cstdint>

#include "platform/core/ref.h"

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

// Places for engine objects that keep their life token in front of them, in the cache line of the
// object's first bytes: whoever checks that the object lives (a tween, every frame) and then
// writes what sits at its start reads one line, not two far apart. Since the token is part of the
// place, a place goes back to the pool only when the object's memory has been given back and no
// LifeRef holds the token any more, so a Ref to a dead object never finds a new one there; until
// then the dead object's bytes are poisoned under AddressSanitizer. A class takes its places from
// here through its own operator new and delete (New and Delete); its Object base adopts the
// token when it is built.
class TokenPlaces {
 public:
  static constexpr size_t kHeader = sizeof(LifeToken);
  constexpr TokenPlaces(size_t objectSize, size_t perChunk)
      : places_(kHeader + objectSize, 64, perChunk), objectSize_(objectSize) {}
  TokenPlaces(const TokenPlaces&) = delete;
  TokenPlaces& operator=(const TokenPlaces&) = delete;

  // For a class's operator new and delete: a size other than the class's own (a class derived
  // from it) goes to the heap.
  void* New(size_t size) { return size == objectSize_ ? Allocate() : ::operator new(size); }
  void Delete(void* object, size_t size) {
    if (size == objectSize_)
      Free(object);
    else
      ::operator delete(object);
  }

  // The token Allocate put in front of the object just placed at `object`, taken once; else null.
  static LifeToken* Adopt(const void* object);
  // The last LifeRef let go of a token in front of an object.
  static void LastHolderGone(LifeToken* t);

 private:
  void* Allocate();
  void Free(void* object);  // after the object's destructor
  static LifeToken* TokenOf(void* object) { return reinterpret_cast<LifeToken*>(static_cast<char*>(object) - kHeader); }

  SlabPool places_;
  size_t objectSize_;
  uint8_t home_ = 0;  // its number in tokens, given on first use
};

}  // namespace mech
