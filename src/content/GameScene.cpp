#include "content/GameScene.h"

#include <fstream>
#include <sstream>

#include "content/GameAudio.h"
#include "content/GameServices.h"
#include "content/OverlayCanvas.h"
#include "content/GameAssets.h"
#include "engine/BoundedFile.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "progress/ItemDataCollection.h"
#include "progress/ItemDataCollectionProxy.h"
#include "progress/LocalizeManager.h"
#include "progress/OptionSetting.h"
#include "progress/SerializeEventHandler.h"
#include "progress/UserData.h"
#include "woodturning/paint/PaintPass.h"

namespace ws {

void GameScene::Build(Scene& scene, const GameSceneConfig& config) {
  Time::targetFrameRate = 60;
  if (config.headless)
    GameAssets::Configure(config.assetsDir, 32, 16);
  else
    GameAssets::Configure(config.assetsDir);
  GameAudio::Create(scene);
  PaintPass::RegisterShaders();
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

  // The catalogue: every picture, material and template it names is made by GameAssets.
  if (!config.headless) GameAssets::Instance().skins().Prewarm();
  ItemDataCollection::LoadReport report;
  auto catalogue = std::make_shared<ItemDataCollection>(
      ItemDataCollection::Load(config.assetsDir + "/catalogue.json", GameAssets::Instance(), &report));
  if (!report.ok()) log::error("catalogue: {} entries left out; the game runs with the rest", report.errors.size());
  scene.CreateObject("ItemDataCollectionProxy").AddComponent<ItemDataCollectionProxy>().itemDataCollection =
      std::move(catalogue);

  std::string error;
  auto text = BoundedFile::Read(config.assetsDir + "/lang.tsv", LocalizeManager::kMaxFileBytes, error);
  if (!text) log::warn("language table {}/lang.tsv {}; the authored texts stay", config.assetsDir, error);
  auto& localize = scene.CreateObject("LocalizeManager").AddComponent<LocalizeManager>();
  localize.textAsset = text ? std::move(*text) : std::string();
  localize.BuildLanguageData();  // the screens built next read it at once
}

}  // namespace ws
