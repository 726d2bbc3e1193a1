#include "content/GameScene.h"

#include "progress/OptionSetting.h"
#include "progress/SerializeEventHandler.h"
#include "progress/UserData.h"

namespace ws {

void GameScene::Build(Scene& scene, const GameSceneConfig& config) {
  // The record and the flags come first: everything after reads them.
  UserData::Load(false);
  OptionSetting::Initialize();
  scene.CreateObject("SerializeEventHandler").AddComponent<SerializeEventHandler>();
}

}  // namespace ws
