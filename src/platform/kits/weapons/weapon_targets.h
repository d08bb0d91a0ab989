#pragma once
// Small questions every weapon asks about the objects it meets: may this be hurt, is it part of
// whoever fired, and which object in its hierarchy takes the damage.
#include <string>
#include <vector>

#include "platform/core/fwd.h"

namespace mech {

// True when `tags` is empty (anything goes) or the object or one of its parents carries one of them.
bool HasAllowedTag(const GameObject& go, const std::vector<std::string>& tags);
// True when `go` is `root` or lies below it.
bool IsPartOf(const GameObject& go, const GameObject* root);
// The nearest object at or above `hit` with a component answering "ApplyDamage"; `hit` itself
// when there is none (the message then goes unanswered, which is allowed).
GameObject& FindDamageReceiver(GameObject& hit);

}  // namespace mech
