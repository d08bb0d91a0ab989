#pragma once
// Builds a getter/setter tween of a property of an engine object, filed under `key`.
#include "platform/tween/tween.h"

namespace mech::detail {

template <class T, class G, class S>
Tween PropertyTween(const Object& owner, const void* key, G get, S set, const T& end, float duration,
                    bool snapping = false) {
  auto core = std::make_shared<ValueTween<T>>();
  core->get = std::move(get);
  core->set = std::move(set);
  core->end = end;
  core->duration = duration;
  core->snapping = snapping;
  core->target = key;
  core->targetLife = owner.life();
  return Register(std::move(core));
}

}  // namespace mech::detail
