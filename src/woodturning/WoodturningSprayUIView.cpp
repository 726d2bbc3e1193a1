/*
 * Fills the colour bar from the player's saved progress once and repeats the current choice at
 * each showing, with OnEnable running Initialize first so that there is a bar to choose from.
 */
#include "woodturning/WoodturningSprayUIView.h"

#include "engine/SceneObject.h"
#include "progress/UserData.h"
#include "services/RemoteConfigController.h"
#include "woodturning/WoodturningSkinCustomization.h"

namespace ws {

void WoodturningSprayUIView::Initialize() {
  if (initialized) return;
  UserData::Load(false);
  colorBar.HandTo(skinCustomization);
  // Takes the result of Fill, so a fill that reports false is tried again at the next call.
  initialized = colorBar.Fill(*this,
                              {.levelCounter = &UserData::woodturningLevel,
                               .unlockPosition = "unlock_color",
                               .selectPosition = "select_color",
                               .selectInterLevel = &RemoteConfigController::levelShowInterOnSelectColor},
                              tagUnlockSpawner, "WoodturningSprayUIView");
}

void WoodturningSprayUIView::OnEnable() {
  Initialize();
  colorBar.ChooseAgain();
}

}  // namespace ws
