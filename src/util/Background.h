#pragma once
// Work for another thread, where the platform has threads. A web page without
// cross-origin isolation has none: there the work waits until its result is
// asked for (`get`, `wait`), so the frames before that still draw.
#include <future>
#include <utility>

namespace ws::Background {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

template <class F>
auto Start(F&& work) {
  return std::async(kThreads ? std::launch::async : std::launch::deferred, std::forward<F>(work));
}

// True once `get` would not wait on another thread: the work is done, or it has
// not started and runs in the caller.
template <class T>
bool Ready(const std::future<T>& f) {
  return f.valid() && f.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace ws::Background
