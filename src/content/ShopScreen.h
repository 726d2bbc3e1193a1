#pragma once
// The shop popup in the game's look: a white panel with four tabs (logs,
// tables, lasers, wood boards), each a grid of item cards with the
// selection ring behind the chosen one. The frame is built with the menu;
// the cards once the catalogue and its pictures exist.
#include "engine/Scene.h"

namespace ws {

class GameFlow;
class ShopPopup;
struct Sprite;

class ShopScreen {
 public:
  // Item cards per row, and a card's size (canvas units).
  static constexpr int kColumns = 3;
  static constexpr float kCardWidth = 270;
  static constexpr float kCardHeight = 320;

  // The popup under `parent` (inactive) with its tabs and empty panels;
  // sets the flow's shop and item-choice screens. Its coin counter shows `coin`.
  static ShopPopup& Build(Scene& scene, Transform& parent, GameFlow& flow, const Sprite& coin);
  // One card per catalogue item of each screen's kind, in catalogue order.
  // Needs the catalogue; a second call adds nothing.
  static void Fill(Scene& scene, GameFlow& flow);
};

}  // namespace ws
