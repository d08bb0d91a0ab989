/*
 * Answers tag, ownership and damage questions by walking up the transform parents, so a hit on a
 * child collider counts for the object above it.
 */
#include "platform/kits/weapons/weapon_targets.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace mech {

bool HasAllowedTag(const GameObject& go, const std::vector<std::string>& tags) {
  if (tags.empty()) return true;
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (std::find(tags.begin(), tags.end(), t->gameObject().tag()) != tags.end()) return true;
  return false;
}

bool IsPartOf(const GameObject& go, const GameObject* root) {
  return root && go.transform().IsChildOf(root->transform());
}

GameObject& FindDamageReceiver(GameObject& hit) {
  // The walk starts at the hit object, so a part with its own ApplyDamage takes the hit before its
  // parents.
  for (Transform* t = &hit.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (c->Type().FindOp("ApplyDamage")) return t->gameObject();
  return hit;
}

}  // namespace mech
