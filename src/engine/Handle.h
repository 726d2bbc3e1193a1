#pragma once
// A weak reference to a scene object or component: `if (h)` turns false once
// the target is destroyed. Pass by value; never keep a raw pointer from one
// frame to the next.
#include <memory>
#include <type_traits>

#include "engine/Object.h"

namespace ws {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Object*>(target)->LifeToken();
  }
  Handle(T& target) : Handle(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  explicit operator bool() const { return ptr_ != nullptr && !life_.expired(); }
  // The target, or nullptr once it is gone.
  T* Get() const { return *this ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  template <class U>
  friend class Handle;
  T* ptr_ = nullptr;
  std::weak_ptr<const int> life_;
};

// A handle cast down the hierarchy; empty when the target is not a U.
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& h) {
  return Handle<U>(dynamic_cast<U*>(h.Get()));
}

}  // namespace ws
