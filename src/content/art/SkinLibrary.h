#pragma once
// The catalogue's generated skins by item id: log skins ("log_pine" ...) with
// their colour, materials and icon, table tops ("table_0" ...) with icons,
// board and bark pictures, the brush dot and the simple icons. Each picture is
// made the first time it is asked for and shared afterwards; the library must
// outlive the materials it hands out (they point at its textures).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "content/art/GameIcons.h"
#include "content/art/WoodTextures.h"
#include "engine/Material.h"
#include "engine/Texture2D.h"

namespace ws {

class SkinLibrary {
 public:
  // `textureSize`: side of the wood and table pictures (512 in the game).
  explicit SkinLibrary(uint32_t seed = 1, int textureSize = WoodTextures::kSize, int iconSize = 128);
  // Makes every log, table and board texture, the bark and the log and table
  // swatches on `threads` worker threads (joined before it returns); the same
  // pictures the lazy calls would make.
  void Prewarm(int threads = kPrewarmThreads);
  // Each picture holds megabytes of float canvas while it is made: a couple at
  // a time keeps the peak memory of a phone down, at a second or so of loading.
  static constexpr int kPrewarmThreads = 2;
  // What Prewarm makes, one picture a step, in its order, on the calling
  // thread: for a platform without threads, a few steps each frame.
  std::vector<std::function<void()>> PrewarmSteps();

  // "log_" + each wood name, in the order of WoodTextures::Woods().
  static const std::vector<std::string>& LogIds();
  // "table_0" ... "table_7"; "table_1" (light planks) is the player's first table.
  static const std::vector<std::string>& TableIds();
  // The style behind a table id, or none.
  static std::optional<TableStyle> TableStyleOf(std::string_view id);

  // Log skins; nullptr / none for an id that is not a log skin.
  std::shared_ptr<Texture2D> LogTexture(std::string_view id);
  std::optional<Color> LogColor(std::string_view id) const;
  // "Woodshop/Log" over the skin; the level binds its paint texture as "_PaintTex".
  std::shared_ptr<Material> LogMaterial(std::string_view id);
  // "Woodshop/Particle" over the skin, for the peel and chips.
  std::shared_ptr<Material> PeelMaterial(std::string_view id);
  std::shared_ptr<Texture2D> LogIcon(std::string_view id);

  std::shared_ptr<Texture2D> TableTexture(std::string_view id);
  std::shared_ptr<Texture2D> TableIcon(std::string_view id);

  // Flat planks of a wood ("pine" ...), bark, the end grain of a wood.
  std::shared_ptr<Texture2D> BoardTexture(std::string_view wood);
  std::shared_ptr<Texture2D> BarkTexture();
  std::shared_ptr<Texture2D> EndGrainTexture(std::string_view wood);
  std::shared_ptr<Texture2D> BrushDot();
  std::shared_ptr<Texture2D> Icon(IconKind kind);
  // The side of every square icon, in texels.
  int IconSize() const { return iconSize_; }
  // A chisel's icon, kept under its id.
  std::shared_ptr<Texture2D> ChiselIcon(std::string_view id, std::span<const std::vector<Vector2>> blades);

  // Any picture above by name: "log_pine", "log_pine_icon", "table_1",
  // "table_1_icon", "board_oak", "end_grain_oak", "bark", "brush_dot",
  // "icon_coin" / "icon_star" / "icon_lock" / "icon_play_advert" /
  // "icon_settings" / "icon_home" / "icon_reset" / "icon_check" /
  // "icon_calendar", and chisel icons made so far ("chisel_<id>_icon").
  // nullptr for any other name.
  std::shared_ptr<Texture2D> FindTexture(std::string_view name);

 private:
  uint32_t SeedFor(std::string_view key) const;
  template <class Make>
  std::shared_ptr<Texture2D> Cached(const std::string& key, Make make);

  uint32_t seed_;
  int textureSize_;
  int iconSize_;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace ws
