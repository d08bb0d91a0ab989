#pragma once
// An advert event: handlers attach and detach by the id Add returned. Firing works on a copy of
// the list, so a handler may detach itself (or another) while the event is delivered.
#include <functional>
#include <utility>
#include <vector>

namespace mech {

template <class... A>
class AdEvent {
 public:
  using Handler = std::function<void(A...)>;
  int Add(Handler fn) {
    handlers_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }
  void Fire(const A&... args) const {
    auto copy = handlers_;
    for (auto& [id, fn] : copy)
      if (fn) fn(args...);
  }
  size_t size() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

}  // namespace mech
