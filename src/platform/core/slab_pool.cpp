#include "platform/core/slab_pool.h"

#include <cstdlib>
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

namespace {
// The pools whose places hold tokens, by the number in their tokens (0 is the token pool's).
constexpr int kMaxHomes = 32;
constinit TokenPlaces* g_homes[kMaxHomes] = {};
constinit int g_homeCount = 0;
// The object last placed, until its Object base takes its token.
constinit const void* g_adoptable = nullptr;
}  // namespace

void* TokenPlaces::Allocate() {
  if (home_ == 0) {
    if (g_homeCount + 1 >= kMaxHomes) std::abort();  // more pooled classes than numbers: raise kMaxHomes
    home_ = static_cast<uint8_t>(++g_homeCount);
    g_homes[home_] = this;
  }
  char* place = static_cast<char*>(places_.Allocate());
  LifeToken* t = new (place) LifeToken{};
  t->home = home_;
  void* object = place + kHeader;
  g_adoptable = object;
  return object;
}

LifeToken* TokenPlaces::Adopt(const void* object) {
  if (!object || object != g_adoptable) return nullptr;
  g_adoptable = nullptr;
  return TokenOf(const_cast<void*>(object));
}

void TokenPlaces::Free(void* object) {
  if (!object) return;
  LifeToken* t = TokenOf(object);
  if (g_adoptable == object) {  // never built: nobody holds its token
    g_adoptable = nullptr;
    t->holders = 0;
  }
  if (t->holders == 0) {
    t->~LifeToken();
    places_.Free(t);
    return;
  }
  t->objectGone = true;  // the last holder gives the place back
  MECH_POISON(object, objectSize_);
}

void TokenPlaces::LastHolderGone(LifeToken* t) {
  // While the object lives it holds its own token; so a token whose object's memory is still
  // there has just been let go by the object's destructor, and the delete that follows gives
  // the place back.
  if (!t->objectGone) return;
  TokenPlaces* home = g_homes[t->home];
  t->~LifeToken();
  home->places_.Free(t);
}

}  // namespace mech
