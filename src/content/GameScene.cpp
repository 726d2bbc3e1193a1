/*
 * Sets up the objects shared by the whole game in one of two ways. Opened directly on a mode, it
 * makes the sound, record, services and catalogue at once and returns. From launch, it builds the
 * menu's screens and flow first and gives the heavy loading to a ContentLoader, which works behind
 * the loading screen; the flow calls back to start the services, start the music or wait for the
 * content. The shaders, the overlay and the language table are set up in both cases, ahead of any
 * screen that uses them.
 */
#include "content/GameScene.h"

#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "content/meta/ContentLoader.h"
#include "content/art/GameAssets.h"
#include "content/sound/GameAudio.h"
#include "content/GameModes.h"
#include "content/GameServices.h"
#include "content/meta/MenuScene.h"
#include "content/OverlayCanvas.h"
#include "content/sound/SoundLibrary.h"
#include "engine/BoundedFile.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "menu/GameFlow.h"
#include "paint/PaintPass.h"
#include "board/BoardPaintShader.h"
#include "progress/ItemDataCollection.h"
#include "progress/ItemDataCollectionProxy.h"
#include "progress/LocalizeManager.h"
#include "progress/OptionSetting.h"
#include "progress/SerializeEventHandler.h"
#include "progress/UserData.h"
#include "services/AudioVariantGroup.h"
#include "util/Background.h"
#include "woodturning/PatternTemplate.h"

namespace ws {
namespace {

// The store and privacy addresses are deployment settings, kept in the assets.
AppLinks LoadLinks(const std::string& assetsDir, const std::string& version) {
  AppLinks links;
  links.appVersion = version;
  const std::string path = assetsDir + "/app.json";
  std::string error;
  // Reads at most 64 * 1024 = 65536 bytes, so a wrong or huge file cannot fill the memory.
  const auto bytes = BoundedFile::Read(path, 64u << 10, error);
  // An unreadable file is parsed as empty text, and parsing is told not to throw. Both a missing
  // file and bad JSON therefore end as a value that is no object, and the one check below covers
  // them.
  const auto j = nlohmann::json::parse(bytes ? *bytes : std::string(), nullptr, false);
  if (!j.is_object()) {
    log::warn("{} is missing or not a JSON object; the rate-us and privacy links stay unset", path);
    return links;
  }
  // A key that is missing or holds something other than a string gives an empty text, so one bad
  // entry does not spoil the others.
  const auto text = [&j](const char* key) { return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : ""; };
  links.packageIdentifier = text("packageIdentifier");
  links.storeAppDetailsAddress = text("storeAppDetailsAddress");
  links.privacyPolicyAddress = text("privacyPolicyAddress");
  return links;
}

}  // namespace

void GameScene::Build(Scene& scene, const GameSceneConfig& config) {
  Time::targetFrameRate = 60;
  if (config.headless)
    GameAssets::Configure(config.assetsDir, 32, 16);
  else
    GameAssets::Configure(config.assetsDir);
  PaintPass::RegisterShaders();
  BoardPaintShader::RegisterShaders();
  // From launch these steps are left out here, because the loader and the flow take them over.
  if (!config.launch) {
    GameAudio::Create(scene, SoundLibrary::Build());
    // The record and the flags come first: everything after reads them.
    UserData::Load(false);
    OptionSetting::Initialize();
  }
  scene.CreateObject("SerializeEventHandler").AddComponent<SerializeEventHandler>();
  auto& services = scene.CreateObject("GameServices").AddComponent<GameServices>();
  const GameServicesConfig servicesConfig{.dataDir = config.dataDir,
                                          .remoteConfigPath = config.remoteConfigPath,
                                          .analyticsUnavailable = config.analyticsUnavailable,
                                          .adsMode = config.adsMode};
  // From launch the same config goes into the startServices callback instead, so the flow decides
  // when the services begin.
  if (!config.launch) services.Begin(servicesConfig);
  OverlayCanvas::Create(scene);

  std::string error;
  auto text = BoundedFile::Read(config.assetsDir + "/lang.tsv", LocalizeManager::kMaxFileBytes, error);
  if (!text) log::warn("language table {}/lang.tsv {}; the authored texts stay", config.assetsDir, error);
  auto& localize = scene.CreateObject("LocalizeManager").AddComponent<LocalizeManager>();
  // Without a file the table is built from an empty text, so the manager still exists for the
  // screens that look for it.
  localize.textAsset = text ? std::move(*text) : std::string();
  localize.BuildLanguageData();  // the screens built next read it at once

  if (!config.launch) {
    // The catalogue: every picture, material and template it names is made by GameAssets.
    if (!config.headless) GameAssets::Instance().skins().Prewarm();
    ItemDataCollection::LoadReport report;
    auto catalogue = std::make_shared<ItemDataCollection>(
        ItemDataCollection::Load(config.assetsDir + "/catalogue.json", GameAssets::Instance(), &report));
    // Bad entries do not stop the build: they are counted and logged, and the catalogue is used
    // without them.
    if (!report.ok()) log::error("catalogue: {} entries left out; the game runs with the rest", report.errors.size());
    scene.CreateObject("ItemDataCollectionProxy").AddComponent<ItemDataCollectionProxy>().itemDataCollection =
        std::move(catalogue);
    return;
  }

  // From launch: the screens and the flow now, the rest behind the loading screen.
  const MenuIcons icons = MenuIcons::Make();
  auto& loader = scene.CreateObject("ContentLoader").AddComponent<ContentLoader>();
  // The callbacks below are kept by the flow and may run after these objects are gone, so they
  // capture handles and test them. Once the loader is gone, contentReady answers true, so that
  // nobody waits for content that can no longer arrive.
  Handle<ContentLoader> content(&loader);
  Handle<GameServices> started(&services);
  // Modes given in the config take the place of the table's; only an empty list falls back to
  // GameModes::Playable.
  GameFlow& flow = MenuScene::Build(scene, {.assetsDir = config.assetsDir,
                                            .dataDir = config.dataDir,
                                            .modes = !config.modes.empty()
                                                         ? config.modes
                                                         : GameModes::Playable({.assetsDir = config.assetsDir,
                                                                                .targetPath = {},
                                                                                .dataDir = config.dataDir}),
                                            .links = LoadLinks(config.assetsDir, config.appVersion),
                                            .icons = icons,
                                            .startServices =
                                                [started, servicesConfig] {
                                                  if (started) started->Begin(servicesConfig);
                                                },
                                            .playMusic =
                                                [content] {
                                                  if (!content) return;
                                                  // No sound object is made on this path, so the
                                                  // loader has to finish before the search below can
                                                  // count on finding one. The music is skipped if
                                                  // there is still none.
                                                  content->Finish();
                                                  auto* audio = content->scene().FindObjectOfType<GameAudio>();
                                                  if (audio && audio->music) audio->music->PlayRandom();
                                                },
                                            .awaitContent =
                                                [content] {
                                                  if (content) content->Finish();
                                                },
                                            .contentReady = [content] { return !content || content->ready(); }});
  // The loader needs the flow and the flow's callbacks need the loader, so the loader is created
  // first and gets its flow here, before Begin.
  loader.flow = &flow;
  std::vector<std::shared_ptr<const PatternTemplate>> targets;
  // Collects the designs of both offer lists for the loader. Entries that are no PatternTemplate
  // are passed over, and the shared pointers keep the designs alive while loading goes on.
  for (const LevelList* list : {&flow.offersCommon, &flow.offersSpecial})
    for (const auto& piece : list->entries)
      if (auto t = std::dynamic_pointer_cast<const PatternTemplate>(piece)) targets.push_back(std::move(t));
  // Loading is split into steps only where there are no background threads, and not when frames
  // are clocked. Targets are moved in, so the list is not to be used after this call.
  loader.Begin({.assetsDir = config.assetsDir,
                .prewarmSkins = !config.headless,
                .stepped = !Background::kThreads && !config.clockedFrames},
               std::move(targets), icons);
}

}  // namespace ws
