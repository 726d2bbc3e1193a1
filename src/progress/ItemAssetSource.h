#pragma once
// Where the catalogue finds the pictures, materials and templates its
// entries name. The scene supplies one when it loads the catalogue; a name it
// does not know is a missing asset.
#include <memory>
#include <string_view>

#include "engine/Scene.h"

namespace ws {

class Material;
class Texture2D;
struct ChiselTemplate;

class ItemAssetSource {
 public:
  virtual ~ItemAssetSource() = default;
  // The picture called `name`, or nullptr.
  virtual std::shared_ptr<Texture2D> FindTexture(std::string_view name) const = 0;
  // The material called `name`, or nullptr.
  virtual std::shared_ptr<Material> FindMaterial(std::string_view name) const = 0;
  // The object template called `name` (lathe, sander, laser), or nullptr.
  virtual const Template* FindTemplate(std::string_view name) const = 0;
  // The chisel template whose id is `id`, or nullptr.
  virtual const ChiselTemplate* FindChisel(std::string_view id) const = 0;
};

}  // namespace ws
