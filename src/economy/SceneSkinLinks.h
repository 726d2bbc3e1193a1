#pragma once
// What shows the shop's choices on the scene on show: one call per item kind,
// each taking the chosen id. A mode's level fills the kinds its scene wears
// (the lathe: log and table; a board mode: laser and board); an empty call
// shows nothing.
#include <functional>
#include <string>

namespace ws {

struct SceneSkinLinks {
  using Apply = std::function<void(const std::string& id)>;
  Apply log;
  Apply table;
  Apply laser;
  Apply woodBoard;
};

}  // namespace ws
