/*
 * Creates life tokens and retires them, either to the token pool here or, for a nonzero home,
 * through TokenPlaces.
 */
#include "platform/core/ref.h"

#include <new>

#include "platform/core/slab_pool.h"

namespace mech {
namespace {
// 32 KB chunks of 4,096 tokens.
constinit SlabPool g_tokens(sizeof(LifeToken), alignof(LifeToken), 4096);
}  // namespace

// A new token starts with holders at 1, and that one is the LifeRef returned here.
LifeRef LifeRef::Make() { return LifeRef(new (g_tokens.Allocate()) LifeToken{}); }

LifeRef LifeRef::MakeFor(const void* object) {
  if (LifeToken* t = TokenPlaces::Adopt(object)) return LifeRef(t);
  return Make();
}

void LifeRef::Release(LifeToken* t) {
  if (t->home != 0) {
    TokenPlaces::LastHolderGone(t);
    return;
  }
  t->~LifeToken();
  g_tokens.Free(t);
}

}  // namespace mech
