/*
 * Answers the game's lookups by name for pictures, materials, machine templates and chisels. The
 * first Instance() call takes the settings left by Configure() and builds the object, whose
 * constructor fills the template and chisel maps that later lookups only search. Pictures go
 * another way: a name is tried against the item art, then the skin library, and is then taken
 * apart by prefix and suffix to choose what to draw. Flat normal maps and shop pictures are cached
 * in flat_, which the const lookups fill as they go.
 */
#include "content/art/GameAssets.h"

#include "content/art/GameIcons.h"
#include "content/art/ItemArt.h"
#include "content/art/LaserModel.h"
#include "content/art/LatheDressing.h"
#include "content/art/RouterModel.h"
#include "content/art/SanderModel.h"
#include "economy/Palette.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace ws {
namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The lathe: headstock, tailstock and bed around the log.
Template LatheMachine(SkinLibrary& skins) {
  // The skin library is held by reference, so the template may run only while the GameAssets that
  // owns it is alive. The parts are fetched afresh on each run.
  return [&skins](Scene& scene, Transform* parent) -> SceneObject& {
    SceneObject& root = scene.CreateObject("lathe_0", parent);
    for (const DressingPart& part : LatheDressing::LatheMachine(skins.TableTexture("table_0").get())) {
      SceneObject& o = scene.CreateObject(part.name, &root.transform());
      o.AddComponent<MeshFilter>().mesh = part.mesh;
      o.AddComponent<MeshRenderer>().SetMaterial(part.material);
    }
    return root;
  };
}

}  // namespace

namespace {
struct Configuration {
  std::string dir = "assets";
  int textureSize = 512;
  int iconSize = 128;
};
Configuration& Configured() {
  static Configuration c;
  return c;
}
}  // namespace

void GameAssets::Configure(std::string assetsDir, int textureSize, int iconSize) {
  Configured() = {std::move(assetsDir), textureSize, iconSize};
}

GameAssets& GameAssets::Instance() {
  // The constructor runs once, at the first call; a later Configure() changes the settings but no
  // longer reaches these assets.
  static GameAssets assets(Configured().dir, Configured().textureSize, Configured().iconSize);
  return assets;
}

GameAssets::GameAssets(const std::string& assetsDir, int textureSize, int iconSize)
    : assetsDir_(assetsDir), skins_(1, textureSize, iconSize), chisels_(ChiselLibrary::Load(assetsDir + "/chisels.json")) {
  for (const auto& def : chisels_.definitions()) {
    const ChiselTemplate* base = chisels_.Find(def.id);
    // A definition without a template gets no entry, so FindChisel answers nullptr for it, while
    // FindTexture can still draw its icon from the definition.
    if (!base) continue;
    auto mesh = LatheDressing::ChiselMesh(def.blades);
    auto material = LatheDressing::ChiselMaterial();
    Template bare = base->create;
    // The plain tool is made first and the model hung under it as a child. Mesh and material are
    // made once outside the lambda and handed to every tool this template creates.
    modelled_[def.id] = {def.id, [bare, mesh, material](Scene& scene, Transform* parent) -> SceneObject& {
                           SceneObject& o = bare(scene, parent);
                           SceneObject& model = scene.CreateObject("Model", &o.transform());
                           model.AddComponent<MeshFilter>().mesh = mesh;
                           model.AddComponent<MeshRenderer>().SetMaterial(material);
                           return o;
                         }};
  }
  templates_["lathe_0"] = LatheMachine(skins_);
  templates_["router_0"] = RouterModel::Router();
  templates_["sander_0"] = SanderModel::MakeTemplate("sander_0");
  for (int i = 0; i < 4; ++i) templates_["laser_" + std::to_string(i)] = LaserModel::Of(i, "laser_" + std::to_string(i));
}

std::shared_ptr<Texture2D> GameAssets::FindTexture(std::string_view name) const {
  if (auto t = ItemArt::Find(name)) return t;
  if (auto t = skins_.FindTexture(name)) return t;
  const std::string n(name);
  // Names with this prefix are settled inside this block, so an id that no test knows ends at the
  // cog and never reaches the suffix tests below.
  if (n.rfind("icon_", 0) == 0) {
    const std::string id = n.substr(5);
    if (skins_.LogColor(id)) return skins_.LogIcon(id);
    if (SkinLibrary::TableStyleOf(id)) return skins_.TableIcon(id);
    if (const auto* def = chisels_.FindDefinition(id)) return skins_.ChiselIcon(id, def->blades);
    if (auto shop = ShopIcon(id)) return shop;
    // Other machines: the settings cog stands in for their picture.
    return skins_.Icon(IconKind::Settings);
  }
  if (EndsWith(n, "_top")) {
    const std::string id = n.substr(0, n.size() - 4);
    if (SkinLibrary::TableStyleOf(id)) return skins_.TableTexture(id);
  }
  if (n.rfind("wood_board_", 0) == 0) {
    if (EndsWith(n, "_normal")) {
      // Flat: the boards are lit as smooth wood.
      auto& flat = flat_[n];
      // A reference into the cache: assigning to it below stores the texture for the next request
      // of the same name.
      if (!flat) {
        flat = std::make_shared<Texture2D>(4, 4);
        flat->name = n;
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < 4; ++x) flat->SetPixel32(x, y, Color32(128, 128, 255, 255));
        flat->Apply();
      }
      return flat;
    }
    if (EndsWith(n, "_bark")) return skins_.BarkTexture();
    if (EndsWith(n, "_wood")) {
      static const char* kBoards[] = {"pine", "oak", "walnut", "cherry", "maple"};
      // The number starts after the 11 characters of the prefix: "wood_board_7_wood" gives 7 % 5 =
      // 2, walnut. Text without a number reads as 0, and a negative remainder is also sent to
      // pine.
      const int index = std::atoi(n.c_str() + 11) % 5;
      return skins_.BoardTexture(kBoards[index < 0 ? 0 : index]);
    }
  }
  return nullptr;
}

std::shared_ptr<Texture2D> GameAssets::ShopIcon(const std::string& id) const {
  // Shop pictures share flat_ with the normal maps; the "icon_" prefix keeps their keys apart from
  // the "wood_board_" ones.
  auto found = flat_.find("icon_" + id);
  if (found != flat_.end()) return found->second;
  std::shared_ptr<Texture2D> icon;
  const int size = skins_.IconSize();
  if (id.rfind("wood_board_", 0) == 0) {
    // This goes back into FindTexture, but with a name that starts with "wood_board_", so it
    // cannot come round to ShopIcon again.
    if (auto wood = FindTexture(id + "_wood")) icon = std::make_shared<Texture2D>(GameIcons::TableSwatch(*wood, size));
  } else if (id.rfind("laser_", 0) == 0) {
    // Each laser its own head colour and beam: teal, tomato, sun, ink.
    static const Color kBodies[] = {Palette::kTeal, Palette::kTomato, Palette::kSun, Palette::kInk};
    static const Color kBeams[] = {{1, 0.3f, 0.25f, 1}, {0.3f, 0.9f, 1, 1}, {0.45f, 1, 0.4f, 1}, {1, 0.35f, 0.9f, 1}};
    const int n = std::atoi(id.c_str() + 6);
    // Wraps any number into 0 to 3, negatives too: 5 gives 1, and -1 gives (-1 + 4) % 4 = 3.
    const int k = ((n % 4) + 4) % 4;
    icon = std::make_shared<Texture2D>(GameIcons::Laser(kBodies[k], kBeams[k], size));
  }
  // Nothing is cached for an id of neither family; the caller then falls back to the cog.
  if (!icon) return nullptr;
  icon->name = "icon_" + id;
  flat_["icon_" + id] = icon;
  return icon;
}

std::shared_ptr<Material> GameAssets::FindMaterial(std::string_view name) const {
  const std::string n(name);
  if (EndsWith(n, "_main")) {
    const std::string id = n.substr(0, n.size() - 5);
    if (skins_.LogColor(id)) return skins_.LogMaterial(id);
  }
  if (EndsWith(n, "_peel")) {
    const std::string id = n.substr(0, n.size() - 5);
    if (skins_.LogColor(id)) return skins_.PeelMaterial(id);
  }
  return nullptr;
}

const Template* GameAssets::FindTemplate(std::string_view name) const {
  // The map compares with std::less<>, so the view is looked up without building a string. Only
  // the constructor fills the map, so the returned pointer holds as long as the assets do.
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : &it->second;
}

const ChiselTemplate* GameAssets::FindChisel(std::string_view id) const {
  auto it = modelled_.find(id);
  return it == modelled_.end() ? nullptr : &it->second;
}

}  // namespace ws
