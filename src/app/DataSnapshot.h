#pragma once
// What a data folder holds that the game reads when it starts: the stored
// settings' rows (the player record among them) and the files beside them
// (kept pieces' pictures, the advert settings). A recording carries a copy
// so that its replay starts from the same folder on any machine; rows rather
// than the database file, because the file also holds free pages and journal
// state that no run reads, and a copy of the rows restores through the same
// store the game writes with.
#include <string>
#include <nlohmann/json.hpp>

namespace ws {

class DataSnapshot {
 public:
  // {"settings": {key: {"int"|"float"|"text": value}}, "files": {name: hex}}
  // of `dir`; a folder or database that is missing gives empty parts.
  static nlohmann::ordered_json Capture(const std::string& dir);
  // Writes `snapshot` into `dir`, which must hold no settings database yet;
  // false with the reason in `error`.
  static bool Restore(const nlohmann::ordered_json& snapshot, const std::string& dir, std::string& error);
};

}  // namespace ws
