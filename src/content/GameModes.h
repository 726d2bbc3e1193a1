#pragma once
// The table of game modes: each mode's name (for --play and --autoplay), how
// its level is built into a scene, its built-in player and, for a mode the
// menu plays, its entry there. What its level adds to the state dump is the
// level handler's own Dump. Adding a mode is one entry here, the mode's own
// folder and its scenes' folder under content/.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/DateTime.h"
#include "menu/PlayableMode.h"

namespace ws {

class Scene;
class StoredSettings;

struct GameModeSetup {
  std::string assetsDir;
  // A level file of the mode to play instead of the shipped ones; may be empty.
  std::string targetPath;
  // The game's data folder (kept pieces and their pictures).
  std::string dataDir;
};

struct AutoplaySetup {
  std::string assetsDir;
  std::string targetPath;
  int levels = 1;
  std::optional<uint64_t> seed;
  // What a window takes from the command line, for the modes that play the
  // game from launch: the data folder played in, from its saved record (empty:
  // a fresh temporary one, removed at the end), the store the game saves to
  // (the folder's settings database; nullptr: one in memory), the calendar's
  // start, the advert setting and the remote values' file.
  std::string dataDir;
  StoredSettings* settings = nullptr;
  std::optional<DateTime> now;
  std::string ads = "normal";
  std::string remoteConfigPath;
  // Called after each level, once its scene is gone, with its JSON object (a soak run measures here).
  std::function<void(const nlohmann::ordered_json& level)> onLevel;
};

struct GameMode {
  const char* name;
  // Builds the mode into `scene` and starts it (a mode that is no level, the
  // gallery, leaves the dump's "level" null); false (logged) when its data
  // cannot be loaded.
  bool (*build)(Scene& scene, const GameModeSetup& setup);
  // The built-in player plays `levels` levels; one JSON object per level
  // played, none when nothing could be played. nullptr: the mode has none.
  std::vector<nlohmann::ordered_json> (*autoplay)(const AutoplaySetup& setup);
  // The menu's entry of a mode played from launch (its name is the row's);
  // nullptr: the mode opens only from the command line.
  PlayableMode (*playable)(const GameModeSetup& setup) = nullptr;
};

class GameModes {
 public:
  static std::span<const GameMode> All();
  // nullptr for an unknown name.
  static const GameMode* Find(std::string_view name);
  // The mode a window opens on.
  static const GameMode& Default();
  // The menu's modes, in the table's order.
  static std::vector<PlayableMode> Playable(const GameModeSetup& setup);
  // "turning, ..." for messages.
  static std::string Names();
};

}  // namespace ws
