#pragma once
// The built-in player of whole woodturning levels. It starts the game from
// launch and plays as a player would, only through the screens: the menu's
// woodturning button and an offer, the cut by finger strokes with the chisels
// it owns (buying the fine one once it can), strokes of the sponge, a colour,
// a pattern, decals, done on every step, then sometimes x3 and sometimes keep
// on the level-complete screen, and back to the menu. Once a board mode of
// the menu opens it takes turns with woodturning there (bought when the coins
// allow, else tried for an advert while its badge shows), played by that
// mode's own player through the same touches. It plays the game as a
// player's does: from the folder's saved record, saving as it goes and on
// quitting at the end.
#include <vector>
#include <nlohmann/json.hpp>

#include "content/GameModes.h"

namespace ws {

class WoodturningAutoPlayer {
 public:
  // One JSON object per level played, naming its mode: coins before and
  // after, seconds of game time, adverts shown, x3, kept, and for woodturning
  // the target and accuracy, for a board mode its level's id, how the mode
  // was entered ("owned", "bought", "tried") and its player's figures. Stops
  // early (logged) when a screen does not answer.
  static std::vector<nlohmann::ordered_json> Run(const AutoplaySetup& options);
};

}  // namespace ws
