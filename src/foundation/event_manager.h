#pragma once
// The game event bus: four notifications without arguments. Each list is immutable; subscribe and
// unsubscribe install a new list with a compare-and-swap, so a handler added or removed while a
// notification is delivered takes effect from the next one.
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace mech {

// A handler is an object together with one of its methods; two handlers are equal when both are
// the same, so that an unsubscribe finds what the matching subscribe added.
class EventHandler {
 public:
  template <class C>
  static EventHandler Of(C* object, void (C::*method)()) {
    EventHandler h;
    h.object_ = object;
    static_assert(sizeof(method) <= sizeof(h.method_));
    std::memcpy(h.method_, &method, sizeof(method));
    h.call_ = [object, method] { (object->*method)(); };
    return h;
  }
  void operator()() const { call_(); }
  bool operator==(const EventHandler& o) const {
    return object_ == o.object_ && std::memcmp(method_, o.method_, sizeof(method_)) == 0;
  }

 private:
  const void* object_ = nullptr;
  unsigned char method_[2 * sizeof(void*)] = {};
  std::function<void()> call_;
};

class EventList {
 public:
  void Subscribe(const EventHandler& h);
  void Unsubscribe(const EventHandler& h);  // the last equal handler; absent: no change
  void Fire() const;
  size_t size() const;

 private:
  using List = std::vector<EventHandler>;
  std::atomic<std::shared_ptr<const List>> list_;
};

class EventManager {
 public:
  static EventList onCivilianAlert;
  static EventList onGameEnd;
  static EventList onGamePause;
  static EventList onGameResume;

  static void DoFireCivilianAlertEvent() { onCivilianAlert.Fire(); }
  static void DoFireGameEndEvent() { onGameEnd.Fire(); }
  static void DoFireGamePauseEvent() { onGamePause.Fire(); }
  static void DoFireGameResumeEvent() { onGameResume.Fire(); }
};

}  // namespace mech
