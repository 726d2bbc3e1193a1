/*
 * Turns item ids into changes in the scene: each id is looked up in the catalogue, and the item's
 * template, material or texture is handed to the object that shows it. UpdateSkin applies a whole
 * set at once, while the other methods change one thing each. Scene handles are tested before use,
 * so a scene lacking one of these objects still gets the rest.
 */
#include "woodturning/WoodturningSkinCustomization.h"

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "paint/Painter.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"
#include "level/ColorPainter.h"
#include "woodturning/WoodturningCutStep.h"

namespace ws {

void WoodturningSkinCustomization::UpdateSkin() {
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  // Checked first so that a catalogue without the start chisel causes no warning; the chisel needs
  // no player record, unlike the log and table.
  if (catalogue && catalogue->GetChisel(kStartChiselId)) UpdateChisel(kStartChiselId);
  if (!UserData::current) return;
  UpdateLog(UserData::current->currentLogId);
  UpdateTable(UserData::current->currentTableId);
}

void WoodturningSkinCustomization::UpdateChisel(std::string_view id) {
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  const ItemDataChisel* item = catalogue ? catalogue->GetChisel(id) : nullptr;
  if (!item) {
    log::warn("WoodturningSkinCustomization: no chisel '{}' in the catalogue", id);
    return;
  }
  if (cutStep) cutStep->SpawnChisel(item->chisel);
  onChiselUpdated.Invoke(item->chisel.id);
}

void WoodturningSkinCustomization::UpdateLog(std::string_view id) {
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  const ItemDataLog* item = catalogue ? catalogue->GetLog(id) : nullptr;
  if (!item) return;
  // The two surfaces are independent: a log without a peel material still changes the piece and
  // leaves the peel as it was.
  if (woodRenderer && item->mainMaterial) woodRenderer->SetMaterial(item->mainMaterial);
  if (!item->peerMaterial) return;
  for (const Handle<Renderer>& peel : peelVfxs)
    if (peel) peel->SetMaterial(item->peerMaterial);
}

void WoodturningSkinCustomization::UpdateTable(std::string_view id) {
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  const ItemDataTable* item = catalogue ? catalogue->GetTable(id) : nullptr;
  if (!item || !tableMaterial) return;
  tableMaterial->SetMainTexture(item->texture.get());
  // Tiling goes in x and y, offset in z and w: scale (2, 1) with offset (0.5, 0) gives (2, 1, 0.5,
  // 0).
  tableMaterial->SetVector("_MainTex_ST", Vector4(item->scale.x, item->scale.y, item->offset.x, item->offset.y));
}

void WoodturningSkinCustomization::UpdateColor(const Color& color) {
  if (fingerPainter) fingerPainter->SetColor(color);
  if (sprayPainter) sprayPainter->SetColor(color);
}

void WoodturningSkinCustomization::UpdateGradient(const Gradient& gradient) {
  // The finger brush takes the gradient as a field, the can through its SetColor overload.
  if (fingerPainter) fingerPainter->colorBrushGradient = gradient;
  if (sprayPainter) sprayPainter->SetColor(gradient);
}

}  // namespace ws
