/*
 * Puts a private copy of the chosen log's material on the menu's log, copying again only when the
 * chosen id changes.
 */
#include "content/meta/MenuLogSkin.h"

#include "content/art/GameAssets.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "progress/UserData.h"

namespace ws {

void MenuLogSkin::Dress() {
  auto* renderer = GetComponent<Renderer>();
  if (!renderer) return;
  const UserData* record = UserData::current.get();
  std::string id = record && !record->currentLogId.empty() ? record->currentLogId : kDefaultLogId;
  if (id != logId_ || !material_) {
    std::shared_ptr<Material> shared = GameAssets::Instance().FindMaterial(id + "_main");
    // An id without a material gets pine's, yet logId_ still takes the chosen id, so later calls
    // reuse the copy.
    if (!shared) shared = GameAssets::Instance().FindMaterial(std::string(kDefaultLogId) + "_main");
    if (!shared) return;
    material_ = std::make_shared<Material>(*shared);
    material_->SetTexture("_PaintTex", nullptr);
    logId_ = std::move(id);
  }
  renderer->SetMaterial(material_);
}

}  // namespace ws
