#pragma once
// Routines: timed sequences written as C++20 coroutines.
//
//   Routine Flash(Component* self) { co_await WaitSeconds{0.5f}; ... }
//   StartCoroutine(Flash(this));
//
// A routine runs at once up to its first wait, then continues in the frame
// loop (after Update) once the wait is over. It belongs to the component that
// started it and stops when that component is destroyed or its object is
// deactivated. Lambda coroutines lose their captures with the lambda: pass
// state as parameters instead.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The web build's C++ library keeps the coroutine types under experimental.
#include <experimental/coroutine>
#endif
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace ws {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

struct WaitSeconds {
  float seconds;
};
struct WaitSecondsRealtime {
  float seconds;
};
struct NextFrame {};
// g++ 12 destroys some temporaries of a co_await expression twice, even when
// the routine runs to its end: an aggregate holding a member with a destructor
// (hence WaitUntil's constructor), and a lambda written inside the co_await
// whose captures have destructors (a shared_ptr, a string, a Handle). Such a
// lambda does not compile in place; name it first and pass the name:
//   auto shown = [hint] { return hint && hint->IsShown(); };
//   co_await WaitUntil{shown};
// Captures of `this`, pointers, references and plain values are fine in place.
template <class F>
concept WaitablePredicate =
    std::is_invocable_r_v<bool, F&> && (std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<F>);

class WaitUntil {
 public:
  template <class F>
    requires WaitablePredicate<F>
  WaitUntil(F&& f) : predicate(std::forward<F>(f)) {}
  std::function<bool()> predicate;
};
// Waits while the tween with this id is alive (see Tween.h).
struct WaitTween {
  unsigned tweenId;
};

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  enum class WaitKind { None, Scaled, Realtime, Frame, Until, Tween, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;      // time to reach (Scaled, Realtime)
    int frame = 0;         // frame count to pass (Frame)
    std::function<bool()> predicate;
    unsigned tweenId = 0;
    Handle child;          // innermost routine runs first
    Handle parent;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::coroutine_handle<> await_suspend(Handle h) noexcept {
        if (auto p = h.promise().parent) {
          p.promise().child = {};
          p.promise().wait = WaitKind::None;
          return p;
        }
        return coro::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    struct WaitAwaiter {
      promise_type& p;
      bool await_ready() { return false; }
      void await_suspend(Handle) {}
      void await_resume() {}
    };
    WaitAwaiter await_transform(WaitSeconds w);
    WaitAwaiter await_transform(WaitSecondsRealtime w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitTween w);

    struct ChildAwaiter;
    ChildAwaiter await_transform(Routine child);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Done() const { return !handle_ || handle_.done(); }
  // Resumes the innermost routine if its wait is over. Returns false once done.
  bool Tick(double scaledTime, double realTime, int frameCount);

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct Routine::promise_type::ChildAwaiter {
    Routine child;
    bool await_ready() { return !child.handle_ || child.handle_.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) {
      parent.promise().wait = WaitKind::Child;
      parent.promise().child = child.handle_;
      child.handle_.promise().parent = parent;
      return coro::noop_coroutine();
    }
    void await_resume() {}
  };
  // Waits for a nested routine to finish.

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
  return ChildAwaiter{std::move(child)};
}

}  // namespace ws
