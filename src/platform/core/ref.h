#pragma once
// Safe references. Every engine object carries a life token; a Ref<T> reads as none once its
// target is destroyed, so no component ever holds a pointer that can dangle.
//
// Tokens are counted by hand and come from a pool of dense chunks rather than one heap block
// each: objects made together have their tokens side by side, so a pass over many objects'
// liveness (the tweens' update, every frame) reads a few cache lines instead of one per object.
// A token goes back to the pool when its object and the last LifeRef (every Ref holds one) have
// let it go, so a token that a Ref still holds is never handed to another object. Engine objects,
// and so their tokens, belong to the engine's thread: the counts are not atomic.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace mech {

struct LifeToken {
  bool alive = true;
  // 0: from the token pool. Else the token sits in front of its object, in a place of that
  // numbered pool (TokenPlaces), and the place is handed out again only once the object's memory
  // is given back (objectGone) and no LifeRef holds the token.
  uint8_t home = 0;
  bool objectGone = false;
  uint32_t holders = 1;  // the LifeRefs that hold it
};
static_assert(sizeof(LifeToken) == 8, "tokens are packed densely, or sit in front of their objects");

// A counted hold on a life token; none holds nothing.
class LifeRef {
 public:
  LifeRef() = default;
  LifeRef(std::nullptr_t) {}
  static LifeRef Make();  // a new live token
  // The token for the object at `object`: the one its pool put in front of it, if it came from
  // such a pool (TokenPlaces), else a new one.
  static LifeRef MakeFor(const void* object);
  LifeRef(const LifeRef& o) : token_(o.token_) {
    if (token_) token_->holders++;
  }
  LifeRef(LifeRef&& o) noexcept : token_(std::exchange(o.token_, nullptr)) {}
  LifeRef& operator=(const LifeRef& o) {
    LifeRef(o).swap(*this);
    return *this;
  }
  LifeRef& operator=(LifeRef&& o) noexcept {
    LifeRef(std::move(o)).swap(*this);
    return *this;
  }
  ~LifeRef() { Drop(); }

  LifeToken* get() const { return token_; }
  LifeToken* operator->() const { return token_; }
  explicit operator bool() const { return token_ != nullptr; }
  void reset() {
    Drop();
    token_ = nullptr;
  }
  void swap(LifeRef& o) noexcept { std::swap(token_, o.token_); }
  bool operator==(const LifeRef& o) const { return token_ == o.token_; }
  bool operator==(std::nullptr_t) const { return token_ == nullptr; }

 private:
  explicit LifeRef(LifeToken* t) : token_(t) {}
  void Drop() {
    if (token_ && --token_->holders == 0) Release(token_);
  }
  static void Release(LifeToken* t);  // back to its pool
  LifeToken* token_ = nullptr;
};

class Object {
 public:
  Object() : life_(LifeRef::MakeFor(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  const LifeRef& life() const { return life_; }
  bool IsAlive() const { return life_->alive; }

 protected:
  void MarkDead() { life_->alive = false; }

 private:
  LifeRef life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(p ? p->life() : nullptr) {}
  Ref(T& p) : Ref(&p) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  LifeRef life_;
};

}  // namespace mech
