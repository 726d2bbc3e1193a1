#pragma once
// The physics layers of the board tools: the board's edge colliders lie on "Wood",
// a tool's trigger on "WoodTrigger", and a trigger meets "Wood" alone.
namespace ws {

class BoardLayers {
 public:
  static constexpr int kWood = 8;
  static constexpr int kWoodTrigger = 9;

  // Names both layers and sets which layers "WoodTrigger" meets. Done by every tool
  // set-up; doing it again changes nothing.
  static void Setup();
};

}  // namespace ws
