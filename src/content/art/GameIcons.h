#pragma once
// The game's generated icons: simple filled shapes with an ink outline, the
// chisel pictures drawn from their blades, the target pieces' silhouettes and
// the log, table, board and laser pictures of the shop.
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture2D.h"

namespace ws {

enum class IconKind {
  Coin, Star, Lock, PlayAdvert, Settings, Home, Reset, Check, Calendar, VibrateOn, VibrateOff, ChestClosed, ChestOpen, Key, Shop
};

class GameIcons {
 public:
  // "#3A2E2A", the outline and text colour.
  static Color Ink();
  // Outline width for an icon `size` texels across (3 at 128).
  static float OutlineFor(int size);

  // One of the simple icons, size x size.
  static Texture2D Icon(IconKind kind, int size = 128);
  // A chisel from its blade polygons (chisel frame, tip up at y about 3), with
  // ferrule and wooden handle, laid diagonally.
  static Texture2D Chisel(std::span<const std::vector<Vector2>> blades, int size = 128);
  // A target piece: its profile (x along the axis, y <= 0 the radius below it,
  // as in the target files) mirrored into a silhouette, wood coloured and shaded,
  // ink outlined. Upright stands the piece on its left end.
  static Texture2D Target(std::span<const Vector2> profile, Color wood, int width = 128, int height = 256,
                          bool upright = true);
  // A short log of a log skin (a WoodTextures::Log picture) showing its end grain.
  static Texture2D LogSwatch(const Texture2D& skin, int size = 128);
  // A rounded tile of a table top.
  static Texture2D TableSwatch(const Texture2D& top, int size = 128);
  // A chunky laser head in `body` on its rail, its beam glowing in `beam`.
  static Texture2D Laser(Color body, Color beam, int size = 128);
};

}  // namespace ws
