/*
 * Connects tween handles and the static calls of Tween to the TweenSystem of the running engine.
 * Calls that create a tween go through CurrentSystem and return an empty handle when no engine
 * runs; kills and queries by target go through ExistingSystem and report 0 or false when there is
 * no system. Calls on a handle first resolve its reference and touch the system behind it only if
 * the tween still exists. Tweens made from functions put their getter, setter and end value into a
 * pool place before the tween is started on it.
 */
#include "platform/tween/tween.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/property_tween.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/rect_transform.h"

namespace mech {

namespace {
// The system of the running engine, remembered: looking it up by type costs more than a tween's
// whole update. The memory is only trusted while that system is alive and still the engine's.
TweenSystem* CurrentSystem() {
  static Engine* engine = nullptr;
  static TweenSystem* system = nullptr;
  Engine* e = Engine::TryGet();
  if (!e) return nullptr;
  // The order matters: IsLive must pass before system->engine() may be read, as the remembered
  // pointer can outlive its system. Comparing engine addresses alone would not do, because a new
  // engine can be created at the address of an old one.
  if (e != engine || !TweenSystem::IsLive(system) || &system->engine() != e) {
    system = &e->System<TweenSystem>();
    engine = e;
  }
  return system;
}
// For kills and queries: no system yet means no tweens, and none is made just to say so (an
// OnDestroy during engine shutdown may well ask).
TweenSystem* ExistingSystem() {
  Engine* e = Engine::TryGet();
  return e ? e->FindSystem<TweenSystem>() : nullptr;
}
}  // namespace

TweenSystem* detail::CurrentTweenSystem() { return CurrentSystem(); }

TweenState* detail::Find(const TweenRef& ref) { return TweenSystem::Resolve(ref); }

// An empty curve is passed on as well; SetEase(Ease) uses that to drop an earlier custom curve.
void detail::SetCustomEase(const TweenRef& ref, SmallFunction<float(float)>&& curve) {
  if (TweenState* s = TweenSystem::Resolve(ref)) ref.system->SetCustomEase(*s, std::move(curve));
}

void detail::SetAction(const TweenRef& ref, TweenEvent event, TweenAction&& action) {
  TweenState* s = TweenSystem::Resolve(ref);
  // Clearing an action on a tween without extras stops here, since going on would set up extras
  // just to store nothing.
  if (!s || (!action && s->extras == kNoExtras)) return;
  if (event == TweenEvent::Update && action) s->eventful = true;
  ref.system->Extras(*s).actions[static_cast<size_t>(event)] = std::move(action);
}

void detail::ApplyFrom(const TweenRef& ref) {
  TweenState* s = TweenSystem::Resolve(ref);
  // Once started, the tween has already read its start value, so From() then has no effect. The
  // target must be alive because the property is written immediately.
  if (s && !s->startedUp && s->TargetAlive()) ref.system->ApplyFrom(ref.slot);
}

void detail::Kill(const TweenRef& ref, bool complete) {
  if (TweenSystem::Resolve(ref)) ref.system->KillTween(ref.slot, complete);
}

double detail::TotalDuration(const TweenState& s) { return TweenSystem::TotalDuration(s); }

// The body is visible in this source file alone, so each value type needs an explicit
// instantiation below. Supporting another type takes a new one there, a matching extern
// declaration in the header and a wider static_assert in Tween::To.
template <class T>
Tween detail::StartFunc(SmallFunction<T()> get, SmallFunction<void(const T&)> set, const T& end, float duration) {
  TweenSystem* s = CurrentSystem();
  if (!s) return {};
  uint32_t i = s->funcs<T>().Acquire();
  FuncData<T>& d = s->funcs<T>()[i];
  d.get = std::move(get);
  d.set = std::move(set);
  d.end = end;
  return Tween(s->Start(FuncKind<T>(), i, duration));
}
template Tween detail::StartFunc<float>(SmallFunction<float()>, SmallFunction<void(const float&)>, const float&, float);
template Tween detail::StartFunc<Vec2>(SmallFunction<Vec2()>, SmallFunction<void(const Vec2&)>, const Vec2&, float);
template Tween detail::StartFunc<Vec3>(SmallFunction<Vec3()>, SmallFunction<void(const Vec3&)>, const Vec3&, float);
template Tween detail::StartFunc<Vec4>(SmallFunction<Vec4()>, SmallFunction<void(const Vec4&)>, const Vec4&, float);

Tween Tween::Value(float from, float to, float duration, SmallFunction<void(float)> onValue) {
  // The getter returns the captured `from`, so the start does not depend on outside state. The
  // setter's closure holds a whole SmallFunction, which exceeds the 48 inline bytes and so goes to
  // the heap.
  return detail::StartFunc<float>([from] { return from; },
                                  [f = std::move(onValue)](const float& v) {
                                    if (f) f(v);
                                  },
                                  to, duration);
}

Tween Tween::DelayedCall(float seconds, TweenAction action, bool ignoreTimeScale, const Object* owner) {
  TweenSystem* s = CurrentSystem();
  if (!s) return {};
  // The wait is the tween's duration, not its delay, and a negative wait becomes 0. The kind needs
  // no pool data, hence the 0.
  Tween t(s->Start(TweenKind::Call, 0, seconds > 0 ? seconds : 0.0f));
  TweenState& c = s->state(t.ref().slot);
  c.ignoreTimeScale = ignoreTimeScale;
  c.hasOwner = owner != nullptr;
  if (owner) c.ownerLife = owner->life();
  // Stored as the Complete action, so killing the tween without `complete` drops the call.
  if (action) s->Extras(c).actions[static_cast<size_t>(TweenEvent::Complete)] = std::move(action);
  return t;
}

// Must give the same key the tweens were filed under: shakes and rotations use the Transform, so
// an element or its GameObject is mapped to that. A null target comes back as null, since
// dynamic_cast passes null through.
const void* Tween::TargetKey(const Object* target) {
  if (auto* rt = dynamic_cast<const RectTransform*>(target)) return &rt->transform();
  if (auto* go = dynamic_cast<const GameObject*>(target)) return &go->transform();
  return target;
}

int Tween::Kill(const Object* target, bool complete) {
  TweenSystem* s = ExistingSystem();
  return s ? s->Kill(TargetKey(target), complete) : 0;
}

// Compares the pointer as given, without TargetKey. It suits ids from SetId; a RectTransform's
// address passed as void* is not mapped to its Transform.
int Tween::Kill(const void* targetOrId, bool complete) {
  TweenSystem* s = ExistingSystem();
  return s ? s->Kill(targetOrId, complete) : 0;
}

int Tween::KillAll(bool complete) {
  TweenSystem* s = ExistingSystem();
  return s ? s->KillAll(complete) : 0;
}

int Tween::Pause(const Object* target) {
  TweenSystem* s = ExistingSystem();
  return s ? s->SetPaused(TargetKey(target), true) : 0;
}

int Tween::Play(const Object* target) {
  TweenSystem* s = ExistingSystem();
  return s ? s->SetPaused(TargetKey(target), false) : 0;
}

bool Tween::IsTweening(const Object* target) {
  TweenSystem* s = ExistingSystem();
  return s && s->IsTweening(TargetKey(target));
}

bool Tween::IsTweening(const void* targetOrId) {
  TweenSystem* s = ExistingSystem();
  return s && s->IsTweening(targetOrId);
}

int Tween::ActiveCount() {
  TweenSystem* s = ExistingSystem();
  return s ? static_cast<int>(s->activeCount()) : 0;
}

}  // namespace mech
