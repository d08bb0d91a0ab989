#pragma once
// Points where the game plugs its own rules into platform code: a kit's damage rule, whom an
// enemy fights, which camera a launcher aims with. The point is a key declared next to the code
// that calls it; the function installed for it belongs to one engine and goes away with it, so a
// second engine (the next test, a restart) never inherits the previous one's rules. With nothing
// installed the platform code keeps its own behaviour.
//
//   kit header:    static inline const HookPoint<bool(HealthPool&, HealthDamage&)> damageHook{"HealthPool.damageHook"};
//   kit code:      if (const auto& hook = HookTable::Get(engine(), damageHook); hook && !hook(*this, d)) return;
//   game, once:    HookTable::Of(engine).Set(HealthPool::damageHook, OnPoolDamage);
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"

namespace mech {

// A key; its address is its identity, so declare each one once (a static inline member).
template <class Signature>
struct HookPoint {
  const char* name;
};

class HookTable : public EngineSystem {
 public:
  explicit HookTable(Engine& engine);
  ~HookTable() override;

  // The engine's table, made on first use.
  static HookTable& Of(Engine& engine) { return engine.System<HookTable>(); }

  // What is installed for `point` in `engine`, or an empty function; never makes a table.
  template <class Sig>
  static const std::function<Sig>& Get(const Engine& engine, const HookPoint<Sig>& point) {
    const HookTable* table = engine.FindSystem<HookTable>();
    return table ? table->Find(point) : Empty<Sig>();
  }

  // Replaces what was installed; an empty function uninstalls. Safe from inside the hook being
  // replaced: the old function lives until the end of the frame.
  template <class Sig>
  void Set(const HookPoint<Sig>& point, std::type_identity_t<std::function<Sig>> fn) {
    auto it = slots_.find(&point);
    if (it != slots_.end()) {
      retired_.push_back(std::move(it->second));
      slots_.erase(it);
    }
    if (fn) slots_.emplace(&point, std::make_unique<Slot<Sig>>(std::move(fn)));
  }
  template <class Sig>
  void Clear(const HookPoint<Sig>& point) {
    Set(point, std::function<Sig>());
  }
  template <class Sig>
  const std::function<Sig>& Find(const HookPoint<Sig>& point) const {
    auto it = slots_.find(&point);
    return it == slots_.end() ? Empty<Sig>() : static_cast<const Slot<Sig>&>(*it->second).fn;
  }
  size_t installedCount() const { return slots_.size(); }

 private:
  struct SlotBase {
    virtual ~SlotBase() = default;
  };
  template <class Sig>
  struct Slot : SlotBase {
    explicit Slot(std::function<Sig> f) : fn(std::move(f)) {}
    std::function<Sig> fn;
  };
  template <class Sig>
  static const std::function<Sig>& Empty() {
    static const std::function<Sig> none;
    return none;
  }

  Engine& engine_;
  int endOfFrameHook_ = 0;
  std::unordered_map<const void*, std::unique_ptr<SlotBase>> slots_;
  std::vector<std::unique_ptr<SlotBase>> retired_;  // replaced this frame, freed at its end
};

}  // namespace mech
