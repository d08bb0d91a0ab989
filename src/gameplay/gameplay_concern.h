#pragma once
// A gameplay concern: one job of the level (health, firing, the level end, ...) as a component
// beside the `GameplayController` hub on the same object. A concern keeps its own state, reads
// the level's shared state through hub(), and publishes its fields and operations under the
// hub's name (`GameplayController.currentHealth`) with a static Expose.
#include <functional>
#include <string>

#include "gameplay/gameplay_controller.h"
#include "platform/core/binding_json.h"
#include "platform/core/runtime.h"

namespace mech {

class GameplayConcern : public Behaviour {
 public:
  // The hub lives on the same object for as long as the concern does.
  GameplayController& hub() const { return *gameObject().GetComponent<GameplayController>(); }
  GameplayModel& model() const { return *hub().gameplayModel; }
  bool hasModel() const {
    GameplayController* g = gameObject().GetComponent<GameplayController>();
    return g && g->gameplayModel;
  }
  template <class C>
  C& Part() const {
    return hub().Part<C>();
  }

 protected:
  // Whether a cutscene holds the level (thinking concerns wait it out).
  static bool CutsceneRunning();
  static void SetActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
  }
};

// Binds a concern's members under the hub's type, so that get/set/call/messages addressed to
// `GameplayController` reach the concern. The same calls as TypeBinder, on the concern's members.
template <class C>
class ConcernBinder {
 public:
  explicit ConcernBinder(TypeBinder<GameplayController>& hub) : hub_(hub) {}

  template <class M>
  ConcernBinder& Field(const std::string& name, M C::*member) {
    hub_.Property(
        name, [member](GameplayController& g) -> M { return g.Part<C>().*member; },
        [member](GameplayController& g, const M& v) { g.Part<C>().*member = v; });
    return *this;
  }

  template <class G>
  ConcernBinder& ReadOnly(const std::string& name, G getter) {
    hub_.ReadOnly(name, [getter](GameplayController& g) { return getter(g.Part<C>()); });
    return *this;
  }

  template <class G, class S>
  ConcernBinder& Property(const std::string& name, G getter, S setter) {
    using V = std::remove_cvref_t<decltype(getter(std::declval<C&>()))>;
    hub_.Property(
        name, [getter](GameplayController& g) -> V { return getter(g.Part<C>()); },
        [setter](GameplayController& g, const V& v) { setter(g.Part<C>(), v); });
    return *this;
  }

  template <class R, class... A>
  ConcernBinder& Op(const std::string& name, R (C::*method)(A...)) {
    return OpFn<R, A...>(name, std::function<R(C&, A...)>([method](C& c, A... a) -> R { return (c.*method)(a...); }));
  }

  template <class R, class... A>
  ConcernBinder& OpFn(const std::string& name, std::function<R(C&, A...)> fn) {
    hub_.OpFn<R, A...>(name, std::function<R(GameplayController&, A...)>(
                                 [fn](GameplayController& g, A... a) -> R { return fn(g.Part<C>(), a...); }));
    return *this;
  }

 private:
  TypeBinder<GameplayController>& hub_;
};

}  // namespace mech
