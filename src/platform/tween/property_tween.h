#pragma once
// Builds a tween of a built-in property of an engine object, filed under `key`: `object` is what
// the plain getter and setter are handed, `axis` the component they move when they move one.
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"

namespace mech::detail {

TweenSystem* CurrentTweenSystem();

// The last byte of a field, for PropertyTween's `lastTouched`.
template <class F>
const void* LastByte(const F& field) {
  return reinterpret_cast<const char*>(&field) + sizeof(F) - 1;
}

// `kind` names a transform vector the update writes directly; any other property goes through `set`.
// `lastTouched`, the last byte `set` writes, when that may lie past the object's first cache line.
template <class T>
Tween PropertyTween(const Object& owner, const void* key, void* object, PropGet<T> get, PropSet<T> set, const T& end,
                    float duration, bool snapping = false, int axis = 0, TweenKind kind = PropKind<T>(),
                    const void* lastTouched = nullptr) {
  TweenSystem* s = CurrentTweenSystem();
  if (!s) return {};
  uint32_t i = s->props<T>().Acquire();
  PropData<T>& d = s->props<T>()[i];
  d.object = object;
  d.get = get;
  d.set = set;
  d.axis = static_cast<int16_t>(axis);
  const ptrdiff_t touch = lastTouched ? static_cast<const char*>(lastTouched) - static_cast<const char*>(object) : 0;
  d.touch = touch >= 64 && touch < 65536 ? static_cast<uint16_t>(touch) : 0;
  d.end = end;
  Tween t(s->Start(kind, i, duration));
  TweenState& c = s->state(t.ref().slot);
  c.snapping = snapping;
  c.target = key;
  c.targetLife = owner.life();
  c.targetToken = c.targetLife.get();
  return t;
}

}  // namespace mech::detail
