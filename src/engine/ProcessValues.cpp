#include "engine/ProcessValues.h"

#include <vector>

namespace ws {

namespace {
// Made on first use: values register from static initialisers of any order.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

bool ProcessValues::Register(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

void ProcessValues::ResetAll() {
  // A reset may make a function's value that registers on first use: run a
  // copy, since the list can grow under it.
  for (size_t i = 0; i < Resets().size(); ++i) {
    const auto reset = Resets()[i];
    reset();
  }
}

}  // namespace ws
