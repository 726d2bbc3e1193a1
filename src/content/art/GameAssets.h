#pragma once
// Everything the catalogue and the scenes name, made by the game's own code:
// wood and table pictures, icons, patterns and decals, log materials, the
// chisels with their models, the machine templates. One per run.
#include <map>
#include <memory>
#include <string>

#include "content/art/SkinLibrary.h"
#include "progress/ItemAssetSource.h"
#include "woodturning/ChiselLibrary.h"

namespace ws {

class GameAssets final : public ItemAssetSource {
 public:
  // Loads the chisels from `assetsDir`; pictures are made on first use, square
  // textures of `textureSize` texels and icons of `iconSize`.
  explicit GameAssets(const std::string& assetsDir, int textureSize = 512, int iconSize = 128);
  // Where Instance() loads from and how fine its pictures are; call before its
  // first use (the game scene does). Headless runs take small pictures: nobody
  // sees them, and making them is most of the start-up time.
  static void Configure(std::string assetsDir, int textureSize = 512, int iconSize = 128);
  // The run's assets, made on first use from the configured folder.
  static GameAssets& Instance();

  std::shared_ptr<Texture2D> FindTexture(std::string_view name) const override;
  std::shared_ptr<Material> FindMaterial(std::string_view name) const override;
  const Template* FindTemplate(std::string_view name) const override;
  // The chisel with its model: blades in steel, a turned handle.
  const ChiselTemplate* FindChisel(std::string_view id) const override;

  SkinLibrary& skins() const { return skins_; }
  const ChiselLibrary& chisels() const { return chisels_; }
  const std::string& assetsDir() const { return assetsDir_; }

 private:
  // The picture of a wood board (its wood as a tile) or a laser (its head), or nullptr.
  std::shared_ptr<Texture2D> ShopIcon(const std::string& id) const;

  std::string assetsDir_;
  mutable SkinLibrary skins_;
  ChiselLibrary chisels_;
  std::map<std::string, ChiselTemplate, std::less<>> modelled_;
  std::map<std::string, Template, std::less<>> templates_;
  // Flat normal maps and the shop's board and laser pictures, made once.
  mutable std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> flat_;
};

}  // namespace ws
