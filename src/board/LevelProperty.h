#pragma once
// One board level, read from its data file (assets/levels/woodcarve/*.json,
// assets/levels/woodlaser/*.json):
//
//   {"id": "apple", "spriteSize": [w, h], "center": [x, y], "points": [[x, y], ...],
//    "layers": [{"color": "#RRGGBB", "polygons": [[[x, y], ...], ...]}, ...],
//    "shadows": [{"polygons": [...]}, ...],
//    "decor": [{"polygons": [...], "color": "#RRGGBB"}, ...]}
//
// All in the units of spriteSize, relative to the target's centre, y up; every point
// lies within the spriteSize box around that centre. "shadows" and "decor" may be
// left out. An outline may come in either winding. The router must be able to go
// round the outline: it is a simple ring holding `center`, and the entry line that
// comes straight down onto the target's centre meets it. A file that breaks any of
// this is refused with one log line naming it and the reason.
//
// The paint steps draw through textures made from the polygons (BuildTextures), in
// the paint textures' space: the 30 x 30 board square with the target's centre in
// its middle, texel row 0 along the board's far edge (scene z = +15), as the paint
// passes place scene point (x, z) at clip (x / 15, -z / 15).
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "level/LevelInput.h"

namespace ws {

class Texture2D;

// The polygons of one layer; they join, and none cuts a hole in another.
using LevelPolygons = std::vector<std::vector<Vector2>>;

// The game flow hands it to the level as the mode's level input; `id` names it.
class LevelProperty : public LevelInput {
 public:
  static constexpr size_t kMaxFileBytes = 256 * 1024;
  static constexpr size_t kMaxOutlinePoints = 1000;
  // Of each kind (layers, shadows, decorations).
  static constexpr size_t kMaxLayers = 8;
  static constexpr size_t kMaxPolygonsPerLayer = 64;
  static constexpr size_t kMaxPolygonPoints = 1000;
  // Every point of the file together.
  static constexpr size_t kMaxPoints = 20000;
  static constexpr float kMinSpriteSide = 0.001f;
  static constexpr float kMaxSpriteSide = 100000;
  // Board units the target's larger side spans, and the side of the board square the
  // paint textures cover.
  static constexpr float kTargetSpan = 27.5f;
  static constexpr float kBoardSide = 30;

  Vector2 spriteSize{1};
  // Inside the outline: the material around it is what stays on the board.
  Vector2 center{0};
  // The outline, counter-clockwise (y up), its first point not repeated.
  std::vector<Vector2> points;
  // The stencil layers in painting order, each with its colour.
  std::vector<LevelPolygons> maskPolygons;
  std::vector<Color> maskColors;
  std::vector<LevelPolygons> shadowPolygons;
  std::vector<LevelPolygons> decorPolygons;
  std::vector<Color> decorColors;

  // Made by BuildTextures, one per entry above. Masks are white and shadows black,
  // decorations their colour; alpha is the share of each texel covered.
  std::vector<std::shared_ptr<Texture2D>> maskTextures;
  std::vector<std::shared_ptr<Texture2D>> shadowTextures;
  std::vector<std::shared_ptr<Texture2D>> decorTextures;

  // Board units per level unit: the target's larger side spans kTargetSpan.
  float TargetScale() const;
  // Rasterises every layer, shadow and decoration into `textureSize` square textures
  // (replacing any made before).
  void BuildTextures(int textureSize = 512);
  // Lets the textures go (the polygons stay).
  void ReleaseTextures();

  // The level of `file`, read with a size limit; none (one log line) when it is
  // refused.
  static std::shared_ptr<LevelProperty> Load(const std::filesystem::path& file);
  // Every level file of `folder` in name order; a refused one is left out (its
  // line logged), an unreadable folder gives none (one line).
  static std::vector<std::shared_ptr<const LevelProperty>> LoadFolder(const std::filesystem::path& folder);
  // The same from text; `source` names it in the log line.
  static std::shared_ptr<LevelProperty> Parse(std::string_view text, std::string_view source);
};

}  // namespace ws
