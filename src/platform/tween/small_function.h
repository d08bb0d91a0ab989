#pragma once
// A move-only callable that keeps small closures inside itself: a lambda capturing up to six
// pointers (a component, a Ref, a few numbers) or a whole std::function lives in the object, so
// starting a tween with its actions allocates nothing. Larger closures still work; they go to the
// heap, as with std::function.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace mech {

template <class Signature>
class SmallFunction;

template <class D>
inline constexpr bool kIsStdFunction = false;
template <class S>
inline constexpr bool kIsStdFunction<std::function<S>> = true;

template <class R, class... Args>
class SmallFunction<R(Args...)> {
 public:
  static constexpr size_t kInlineSize = 48;

  SmallFunction() = default;
  SmallFunction(std::nullptr_t) {}
  template <class F, class D = std::decay_t<F>>
  requires(!std::is_same_v<D, SmallFunction> && !std::is_same_v<D, std::nullptr_t> &&
           std::is_invocable_r_v<R, D&, Args...>) SmallFunction(F&& f) {
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || kIsStdFunction<D>) {
      if (f == nullptr) return;  // an empty std::function or a null pointer stays empty
    }
    if constexpr (kFitsInline<D>) {
      ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
      ops_ = &kInlineOps<D>;
    } else {
      *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
      ops_ = &kHeapOps<D>;
    }
  }
  SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
  SmallFunction& operator=(SmallFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  SmallFunction& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  R operator()(Args... args) const {
    return ops_->invoke(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
  }
  void Reset() {
    if (ops_) ops_->destroy(buffer_);
    ops_ = nullptr;
  }

 private:
  struct Ops {
    R (*invoke)(void*, Args&&...);
    void (*move)(void* to, void* from);  // move-constructs at `to`, destroys `from`
    void (*destroy)(void*);
  };
  template <class D>
  static constexpr bool kFitsInline =
      sizeof(D) <= kInlineSize && alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
  template <class D>
  static constexpr Ops kInlineOps = {
      [](void* p, Args&&... a) -> R { return std::invoke(*static_cast<D*>(p), std::forward<Args>(a)...); },
      [](void* to, void* from) {
        ::new (to) D(std::move(*static_cast<D*>(from)));
        static_cast<D*>(from)->~D();
      },
      [](void* p) { static_cast<D*>(p)->~D(); }};
  template <class D>
  static constexpr Ops kHeapOps = {
      [](void* p, Args&&... a) -> R { return std::invoke(**static_cast<D**>(p), std::forward<Args>(a)...); },
      [](void* to, void* from) { *static_cast<D**>(to) = *static_cast<D**>(from); },
      [](void* p) { delete *static_cast<D**>(p); }};

  void MoveFrom(SmallFunction& o) noexcept {
    if (!o.ops_) return;
    o.ops_->move(buffer_, o.buffer_);
    ops_ = o.ops_;
    o.ops_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char buffer_[kInlineSize];
  const Ops* ops_ = nullptr;
};

// What a tween runs at its start, on every update, at the end of a loop, on completion or kill.
using TweenAction = SmallFunction<void()>;

}  // namespace mech
