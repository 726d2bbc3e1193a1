/*
 * Finds the player's current board and laser by id in the item catalogue, puts the board's
 * textures on the face and edge materials, and hands the laser's template to spawnLaser. Paint
 * choices bypass the catalogue and go straight to the sprayer.
 */
#include "woodlaser/WoodLaserSkinCustomization.h"

#include "engine/Material.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"
#include "woodlaser/SprayPainterController.h"

namespace ws {

void WoodLaserSkinCustomization::UpdateSkin() {
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  if (!catalogue || !UserData::current) return;
  const UserData& user = *UserData::current;
  for (const ItemDataWoodBoard& board : catalogue->itemDataWoodBoards) {
    if (board.id != user.currentWoodBoardId) continue;
    for (const auto& m : {woodSurfaceMaterial, woodEdgeMaterial}) {
      if (!m) continue;
      // The two textures are independent: one the item lacks keeps what was set before.
      if (board.woodTexture) m->SetTexture("_MainTex", board.woodTexture.get());
      if (board.woodNormalMap) m->SetTexture("_NormalTex", board.woodNormalMap.get());
    }
    break;
  }
  for (const ItemDataLaser& laser : catalogue->itemDataLasers) {
    if (laser.id != user.currentLaserId) continue;
    // spawnLaser has to be set before this runs, or the laser is not replaced.
    if (spawnLaser && laser.laserController) spawnLaser(laser.laserController, laser.id);
    break;
  }
}

void WoodLaserSkinCustomization::UpdateColor(const Color& color) {
  if (sprayer) sprayer->SetColor(color);
}

void WoodLaserSkinCustomization::UpdateGradient(const Gradient& gradient) {
  if (sprayer) sprayer->SetColor(gradient);
}

}  // namespace ws
