#pragma once
// The generated wood and workshop pictures: log skins laid out for the lathe
// mesh, flat boards, bark, end grain, table tops and the paint brush dot.
// Every picture is a pure function of its inputs and seed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture2D.h"

namespace ws {

enum class TableStyle { LightPlanks, DarkPlanks, Workbench, Painted, Plywood, Marble, CherryPlanks, Tiles };

class WoodTextures {
 public:
  static constexpr int kSize = 512;
  // The turned surface fills v in [0, kSideV); the two end-grain discs sit at
  // (0.1, 0.9) and (0.9, 0.9) with radius 0.09 (the lathe mesh's layout).
  static constexpr float kSideV = 0.8f;
  static constexpr float kDiscRadius = 0.09f;

  struct Wood {
    std::string name;
    Color color{1, 1, 1, 1};
    // Growth rings per world unit of radius; higher is tighter grain.
    float ringsPerUnit = 7;
    // How much darker a latewood line is than the mean (0.1 - 0.2).
    float lineDarkening = 0.16f;
    // Open pores in the earlywood (oak, walnut); 0 for none.
    float pores = 0;
  };

  // pine, oak, walnut, cherry, maple, ebony.
  static const std::vector<Wood>& Woods();
  // The wood called `name`, or nullptr.
  static const Wood* FindWood(std::string_view name);

  // A log skin for the lathe mesh: side grain seamless across v = 0 / kSideV,
  // end grain in the two discs. Mean colour of the side equals wood.color.
  static Texture2D Log(const Wood& wood, uint32_t seed, int size = kSize);
  // Flat sawn planks, tileable on both axes (board modes).
  static Texture2D Board(const Wood& wood, uint32_t seed, int size = kSize);
  // Furrowed bark, tileable on both axes.
  static Texture2D Bark(uint32_t seed, int size = kSize);
  // A cross-cut face: rings round a centre, transparent outside the disc.
  static Texture2D EndGrain(const Wood& wood, uint32_t seed, int size = 256);
  // A table top, tileable on both axes.
  static Texture2D Table(TableStyle style, uint32_t seed, int size = kSize);
  // White with a soft round alpha falloff: 1 in the centre, 0 at the edge.
  static Texture2D BrushDot(int size = 64);
};

}  // namespace ws
