/*
 * Copies the look of one catalogue board and one catalogue lathe onto the woodcarve scene each
 * time UpdateSkin is called. The textures go straight onto the materials held here, while the
 * lathe's machine is handed to the cut step to spawn.
 */
#include "woodcarve/WoodCarveSkinCustomization.h"

#include "engine/Log.h"
#include "engine/Material.h"
#include "progress/ItemDataCollection.h"
#include "woodcarve/WoodCarveCutStep.h"

namespace ws {

void WoodCarveSkinCustomization::UpdateSkin() {
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  if (!catalogue) return;
  if (const ItemDataWoodBoard* board = catalogue->GetWoodBoard(kWoodBoardId)) {
    if (woodBarkMaterial) {
      woodBarkMaterial->SetTexture("_BarkTex", board->barkTexture.get());
      woodBarkMaterial->SetTexture("_WoodTex", board->woodTexture.get());
      woodBarkMaterial->SetTexture("_BarkNormalTex", board->barkNormalMap.get());
      woodBarkMaterial->SetTexture("_WoodNormalTex", board->woodNormalMap.get());
    }
    // These two materials name their textures differently from the bark material and take only the
    // wood pair.
    for (const auto& material : {woodSurfaceMaterial, woodEdgeMaterial}) {
      if (!material) continue;
      material->SetTexture("_MainTex", board->woodTexture.get());
      material->SetTexture("_NormalTex", board->woodNormalMap.get());
    }
  } else {
    log::warn("WoodCarveSkinCustomization: no wood board '{}' in the catalogue", kWoodBoardId);
  }
  const ItemDataLathe* lathe = catalogue->GetLathe(kLatheId);
  // Stands outside the board's branch, so a missing board does not cost the scene its lathe.
  if (lathe && cutStep) cutStep->SpawnLathe(lathe->latheMachine);
}

}  // namespace ws
