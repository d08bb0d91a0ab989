#include "platform/tween/tween.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/rect_transform.h"

namespace mech {

namespace {
TweenSystem* CurrentSystem() {
  Engine* e = Engine::TryGet();
  return e ? &e->System<TweenSystem>() : nullptr;
}
// For kills and queries: no system yet means no tweens, and none is made just to say so (an
// OnDestroy during engine shutdown may well ask).
TweenSystem* ExistingSystem() {
  Engine* e = Engine::TryGet();
  return e ? e->FindSystem<TweenSystem>() : nullptr;
}
}  // namespace

Tween detail::Register(std::shared_ptr<TweenCore> core) {
  if (TweenSystem* s = CurrentSystem()) s->Add(core);
  return Tween(std::move(core));
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  auto core = std::make_shared<ValueTween<float>>();
  core->get = [from] { return from; };
  core->set = [f = std::move(onValue)](const float& v) {
    if (f) f(v);
  };
  core->end = to;
  core->duration = duration;
  return detail::Register(std::move(core));
}

Tween Tween::DelayedCall(float seconds, std::function<void()> action, bool ignoreTimeScale, const Object* owner) {
  auto core = std::make_shared<TweenCore>();
  core->duration = seconds > 0 ? seconds : 0.0f;
  core->ignoreTimeScale = ignoreTimeScale;
  core->onComplete = std::move(action);
  core->hasOwner = owner != nullptr;
  if (owner) core->ownerLife = owner->life();
  return detail::Register(std::move(core));
}

const void* Tween::TargetKey(const Object* target) {
  if (auto* rt = dynamic_cast<const RectTransform*>(target)) return &rt->transform();
  if (auto* go = dynamic_cast<const GameObject*>(target)) return &go->transform();
  return target;
}

int Tween::Kill(const Object* target, bool complete) {
  TweenSystem* s = ExistingSystem();
  return s ? s->Kill(TargetKey(target), complete) : 0;
}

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
