/*
 * Changes a handler list by copying it, editing the copy and swapping that in, with an empty list
 * stored as null.
 */
#include "foundation/event_manager.h"

#include <algorithm>

namespace mech {

EventList EventManager::onCivilianAlert;
EventList EventManager::onGameEnd;
EventList EventManager::onGamePause;
EventList EventManager::onGameResume;

void EventList::Subscribe(const EventHandler& h) {
  auto current = list_.load();
  for (;;) {
    auto next = std::make_shared<List>(current ? *current : List{});
    next->push_back(h);
    // A failed exchange loads the newer list into current, so the next pass copies that one and no
    // other thread's change is lost.
    if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
  }
}

void EventList::Unsubscribe(const EventHandler& h) {
  auto current = list_.load();
  for (;;) {
    if (!current) return;
    auto it = std::find(current->rbegin(), current->rend(), h);
    if (it == current->rend()) return;
    auto next = std::make_shared<List>(*current);
    // In A, B, A the search from the back finds the last A at distance 3 from rend, so index 2 is
    // erased.
    next->erase(next->begin() + (std::distance(it, current->rend()) - 1));
    std::shared_ptr<const List> installed = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
    if (list_.compare_exchange_weak(current, installed)) return;
  }
}

void EventList::Fire() const {
  auto snapshot = list_.load();  // read once: changes during delivery apply next time
  if (!snapshot) return;
  for (const auto& h : *snapshot) h();
}

size_t EventList::size() const {
  auto s = list_.load();
  return s ? s->size() : 0;
}

}  // namespace mech
