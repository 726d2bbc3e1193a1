#include "woodturning/WoodturningSkinCustomization.h"

#include "engine/Log.h"
#include "progress/ItemDataCollection.h"
#include "woodturning/WoodturningCutStep.h"

namespace ws {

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

}  // namespace ws
