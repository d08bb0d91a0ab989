/*
 * Forwards a component's queries to its owning object and moves behaviours through their
 * lifecycle. SetEnabled stores the flag and calls Sync, which compares the wanted state with
 * running_ and, on a difference, registers or unregisters the behaviour with the engine and fires
 * OnEnable or OnDisable. Sequences are handed to the engine, keyed by the behaviour that started
 * them.
 */
#include "platform/core/component.h"

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace mech {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(const std::string& t) const { return owner_->CompareTag(t); }

const TypeInfo& Component::StaticType() {
  static const TypeInfo& info = TypeInfo::Make<Component, Component>("Component");
  return info;
}

const TypeInfo& Behaviour::StaticType() {
  static const TypeInfo& info = TypeInfo::Make<Behaviour, Component>("Behaviour");
  return info;
}

void Behaviour::Bind(TypeBinder<Behaviour>& b) {
  b.Property(
      "enabled", [](Behaviour& s) { return s.enabled(); }, [](Behaviour& s, bool v) { s.SetEnabled(v); });
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Sync();
}

// Each flag changes before its callback, so a nested Sync sees the new state. If Awake calls
// SetEnabled(false), the inner Sync finds nothing running, and the outer one then reads enabled_
// as false and skips OnEnable.
void Behaviour::Sync() {
  GameObject& go = gameObject();
  bool objectActive = go.activeInHierarchy() && !go.constructing_ && IsAlive();
  if (objectActive && !awoken_) {
    awoken_ = true;
    Awake();
    objectActive = go.activeInHierarchy() && IsAlive();  // Awake may deactivate its own object
  }
  bool want = objectActive && enabled_;
  if (want && !running_) {
    running_ = true;
    go.engine().AddRunning(this);
    OnEnable();
  } else if (!want && running_) {
    running_ = false;
    go.engine().RemoveRunning(this);
    OnDisable();
  }
  // Read afresh, because the callbacks above may have deactivated the object.
  if (!go.activeInHierarchy() || !IsAlive()) StopAllSequences();
}

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
  if (!gameObject().activeInHierarchy()) return {};  // an inactive object cannot run sequences
  return gameObject().engine().sequences().Start(this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceHandle handle) {
  if (Engine* e = Engine::TryGet()) e->sequences().Stop(handle);
}

void Behaviour::StopAllSequences() {
  if (Engine* e = Engine::TryGet()) e->sequences().StopAll(this);
}

}  // namespace mech
