#pragma once
// What a weapon hands to whatever it hurt: how much, and who fired. Sent by name as the argument
// of the message "ApplyDamage", so any component on the object hit can answer it.
#include <cstdint>

#include "platform/core/binding.h"
#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace mech {

struct DamageRecord {
  int32_t amount = 0;
  Ref<GameObject> owner;  // the object that fired; may be gone by the time the record lands
};

// {"amount": n, "owner": {"path": ...} | null}, so the automation driver can deal damage too.
template <>
struct Convert<DamageRecord> {
  static Json To(const DamageRecord& r) { return Json{{"amount", r.amount}, {"owner", ObjectToJson(r.owner.get())}}; }
  static DamageRecord From(const Json& j) {
    if (!j.is_object() || !j.contains("amount")) throw BindingError("expected {\"amount\": n, \"owner\": ...}");
    DamageRecord r;
    r.amount = FromJson<int32_t>(j["amount"]);
    if (j.contains("owner") && !j["owner"].is_null()) r.owner = ObjectFromJson(j["owner"]);
    return r;
  }
};

}  // namespace mech
