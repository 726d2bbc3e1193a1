#include "content/GameScene.h"

#include "content/GameAudio.h"
#include "content/GameServices.h"
#include "content/OverlayCanvas.h"
#include "engine/Time.h"
#include "progress/OptionSetting.h"
#include "progress/SerializeEventHandler.h"
#include "progress/UserData.h"

namespace ws {

void GameScene::Build(Scene& scene, const GameSceneConfig& config) {
  Time::targetFrameRate = 60;
  GameAudio::Create(scene);
  // The record and the flags come first: everything after reads them.
  UserData::Load(false);
  OptionSetting::Initialize();
  scene.CreateObject("SerializeEventHandler").AddComponent<SerializeEventHandler>();
  scene.CreateObject("GameServices")
      .AddComponent<GameServices>()
      .Begin({.dataDir = config.dataDir,
              .remoteConfigPath = config.remoteConfigPath,
              .analyticsUnavailable = config.analyticsUnavailable,
              .adsMode = config.adsMode});
  OverlayCanvas::Create(scene);
}

}  // namespace ws
