#pragma once
// Every process-wide value registers here, where it is declared, how a new
// process has it, so that one reset puts them all back between runs and
// tests and none can be missed by a hand-kept list:
//   static inline float time = 0;
//   static inline ProcessValue timeReset_{time};
// A value registers when the program starts (a template's, once the
// template is used); a reset puts them back in that order.
#include <functional>
#include <type_traits>

namespace ws {

class ProcessValues {
 public:
  // Registers a reset of its own, for a value not put back by a copy (a
  // generator, a manager kept in a function). Returns true, so it can
  // initialise a flag beside the value it resets.
  static bool Register(std::function<void()> reset);

  // Puts every registered value back. Call between runs, never while a scene
  // is stepping.
  static void ResetAll();
};

// Declared right after a process-wide value: registers it to be put back to
// the value it holds now, its initial one (a move-only value to `T{}`).
class ProcessValue {
 public:
  template <class T>
  explicit ProcessValue(T& value) {
    if constexpr (std::is_copy_assignable_v<T>) {
      ProcessValues::Register([&value, initial = value] { value = initial; });
    } else {
      ProcessValues::Register([&value] { value = T{}; });
    }
  }
};

}  // namespace ws
