#pragma once
// Builds a tween of a built-in property of an engine object, filed under `key`: `object` is what
// the plain getter and setter are handed, `axis` the component they move when they move one.
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"

namespace mech::detail {

TweenSystem* CurrentTweenSystem();

// `kind` names a transform vector the update writes directly; any other property goes through `set`.
template <class T>
Tween PropertyTween(const Object& owner, const void* key, void* object, PropGet<T> get, PropSet<T> set, const T& end,
                    float duration, bool snapping = false, int axis = 0, TweenKind kind = PropKind<T>()) {
  TweenSystem* s = CurrentTweenSystem();
  if (!s) return {};
  uint32_t i = s->props<T>().Acquire();
  PropData<T>& d = s->props<T>()[i];
  d.object = object;
  d.get = get;
  d.set = set;
  d.axis = axis;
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
