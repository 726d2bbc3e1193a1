#pragma once
// The coin pill at the top of a screen: the coin icon and the player's coins.
#include "engine/Scene.h"

namespace ws {

class CashInfoView;
struct Sprite;

class CoinCounter {
 public:
  // Builds "cashInfoView" under `ui`, anchored at the top centre.
  static CashInfoView& Build(Scene& scene, Transform& ui, const Sprite& coin);
};

}  // namespace ws
