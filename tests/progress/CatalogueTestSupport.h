#pragma once
// A catalogue asset source for tests: every name resolves to a tiny asset,
// except the names listed as missing. Chisel templates carry the asked id.
#include <memory>
#include <map>
#include <set>
#include <string>

#include "engine/Material.h"
#include "engine/Texture2D.h"
#include "progress/ItemAssetSource.h"
#include "progress/ItemDataCollection.h"
#include "progress/ChiselTemplate.h"

namespace ws::test {

class FakeItemAssets final : public ItemAssetSource {
 public:
  std::set<std::string, std::less<>> missing;

  std::shared_ptr<Texture2D> FindTexture(std::string_view name) const override {
    return missing.count(name) ? nullptr : texture_;
  }
  std::shared_ptr<Material> FindMaterial(std::string_view name) const override {
    return missing.count(name) ? nullptr : material_;
  }
  const Template* FindTemplate(std::string_view name) const override {
    return missing.count(name) ? nullptr : &template_;
  }
  const ChiselTemplate* FindChisel(std::string_view id) const override {
    if (missing.count(id)) return nullptr;
    auto& t = chisels_[std::string(id)];
    t.id = id;
    t.create = template_;
    return &t;
  }

 private:
  std::shared_ptr<Texture2D> texture_ = std::make_shared<Texture2D>(2, 2);
  std::shared_ptr<Material> material_ = std::make_shared<Material>();
  Template template_ = [](Scene& s, Transform* parent) -> SceneObject& { return s.CreateObject("built", parent); };
  mutable std::map<std::string, ChiselTemplate> chisels_;
};

// Parses `json` with a FakeItemAssets; the report is kept for inspection.
inline ItemDataCollection ParseCatalogue(const std::string& json, ItemDataCollection::LoadReport& report,
                                         const FakeItemAssets& assets = FakeItemAssets{}) {
  return ItemDataCollection::Parse(json, "test.json", assets, &report);
}

}  // namespace ws::test
