#pragma once
// Callbacks between components. Raising one that nobody set does nothing.
#include <functional>
#include <utility>
#include <vector>

namespace ws {

// A single callback slot, set by the owner (`OnNextLevel`, `OnEvalute` ...).
template <class... Args>
class Callback {
 public:
  Callback() = default;
  template <class F>
  Callback(F f) : fn_(std::move(f)) {}
  template <class F>
  Callback& operator=(F f) {
    fn_ = std::move(f);
    return *this;
  }
  Callback& operator=(std::nullptr_t) {
    fn_ = nullptr;
    return *this;
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  // Calls the callback if set.
  void Invoke(Args... args) const {
    if (fn_) fn_(std::forward<Args>(args)...);
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

 private:
  std::function<void(Args...)> fn_;
};

// A multicast event (`ShapeUpdateEvent` ...). Listeners added or removed while
// the event is being raised take effect from the next raise.
template <class... Args>
class Event {
 public:
  using Id = int;
  // Adds a listener; keep the id to remove it.
  template <class F>
  Id Add(F f) {
    listeners_.push_back({++lastId_, std::function<void(Args...)>(std::move(f))});
    return lastId_;
  }
  void Remove(Id id) {
    for (auto& l : listeners_)
      if (l.id == id) l.fn = nullptr;
    if (raising_ == 0) Compact();
  }
  void Clear() {
    for (auto& l : listeners_) l.fn = nullptr;
    if (raising_ == 0) listeners_.clear();
  }
  bool Empty() const {
    for (const auto& l : listeners_)
      if (l.fn) return false;
    return true;
  }
  // Calls every listener in the order added.
  void Invoke(Args... args) {
    ++raising_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i)
      if (auto fn = listeners_[i].fn) fn(args...);
    if (--raising_ == 0) Compact();
  }

 private:
  struct Listener {
    Id id;
    std::function<void(Args...)> fn;
  };
  void Compact() {
    std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
  }
  std::vector<Listener> listeners_;
  Id lastId_ = 0;
  int raising_ = 0;
};

}  // namespace ws
