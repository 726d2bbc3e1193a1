#include "content/GameModes.h"

#include "content/GalleryScene.h"

#include <array>

#include "content/FinishingPlayLevel.h"
#include "content/FinishingPlayScene.h"
#include "content/SpongePlayStep.h"
#include "content/WoodturningAutoPlayer.h"
#include "content/WoodturningLevelScene.h"
#include "content/SprayStepScene.h"
#include "content/PaintStepScreens.h"
#include "content/TurningPlayLevel.h"
#include "content/TurningPlayScene.h"
#include "content/TurningLevelFactory.h"
#include "economy/ShopPopup.h"
#include "progress/UserData.h"
#include "woodturning/AutoTurner.h"
#include "woodturning/WoodturningLevelHandler.h"
#include "woodturning/WoodturningSkinCustomization.h"

namespace ws {

namespace {

bool BuildTurning(Scene& scene, const GameModeSetup& setup) {
  return TurningPlayScene::Build(
             scene, {.assetsDir = setup.assetsDir, .targetPath = setup.targetPath, .dataDir = setup.dataDir}) != nullptr;
}

bool BuildGallery(Scene& scene, const GameModeSetup& setup) {
  return GalleryScene::Build(scene, {.assetsDir = setup.assetsDir,
                                     .dataDir = setup.dataDir,
                                     .onClose = {},
                                     .onTurnAgain = {},
                                     .onShowOffers = {}}) != nullptr;
}

bool BuildWoodturning(Scene& scene, const GameModeSetup& setup) {
  auto& loop = scene.CreateObject("WoodturningLevelLoop").AddComponent<WoodturningLevelLoop>();
  loop.assetsDir = setup.assetsDir;
  loop.dataDir = setup.dataDir;
  loop.targetPath = setup.targetPath;
  return loop.Begin() && scene.FindObjectOfType<LevelHandler>();
}

// The lathe wears the shop's log and table at once.
SceneSkinLinks TurningSkins(LevelHandler& level) {
  auto* turning = dynamic_cast<WoodturningLevelHandler*>(&level);
  if (!turning || !turning->customization) return {};
  Handle<WoodturningSkinCustomization> skins = turning->customization;
  SceneSkinLinks links;
  links.log = [skins](const std::string& id) {
    if (skins) skins->UpdateLog(id);
  };
  links.table = [skins](const std::string& id) {
    if (skins) skins->UpdateTable(id);
  };
  return links;
}

PlayableMode PlayableWoodturning(const GameModeSetup& setup) {
  return {.name = {},
          .analyticsName = "woodturing",
          .levelCounter = &UserData::woodturningLevel,
          .unlocked = nullptr,
          .buttonText = "PLAY",
          .buttonTextKey = "button_play",
          .playsOffers = true,
          .factory = std::make_shared<TurningLevelFactory>(setup.assetsDir, setup.dataDir),
          .shopTabs = {ShopPopup::kTabLogs, ShopPopup::kTabTables},
          .sceneSkins = &TurningSkins};
}

std::vector<nlohmann::ordered_json> AutoplayWoodturning(const AutoplaySetup& setup) {
  return WoodturningAutoPlayer::Run({.assetsDir = setup.assetsDir,
                                     .levels = setup.levels,
                                     .seed = setup.seed.value_or(1),
                                     .dataDir = setup.dataDir,
                                     .settings = setup.settings,
                                     .now = setup.now,
                                     .ads = setup.ads,
                                     .remoteConfigPath = setup.remoteConfigPath,
                                     .onLevel = setup.onLevel});
}

bool BuildSponge(Scene& scene, const GameModeSetup& setup) {
  return FinishingPlayScene::Build(
      scene, {.assetsDir = setup.assetsDir, .targetPath = setup.targetPath, .screenName = "WoodturningSpongeUI"},
      &SpongePlayStep::Build) != nullptr;
}

bool BuildSpray(Scene& scene, const GameModeSetup& setup) {
  return FinishingPlayScene::Build(
      scene, {.assetsDir = setup.assetsDir, .targetPath = setup.targetPath, .screenName = "WoodturningSprayUI"},
      &SprayStepScene::Build) != nullptr;
}

bool BuildPattern(Scene& scene, const GameModeSetup& setup) {
  return FinishingPlayScene::Build(
      scene, {.assetsDir = setup.assetsDir, .targetPath = setup.targetPath, .screenName = "WoodturningPatternUI"},
      &PaintStepScreens::Pattern) != nullptr;
}

bool BuildDecal(Scene& scene, const GameModeSetup& setup) {
  return FinishingPlayScene::Build(
      scene, {.assetsDir = setup.assetsDir, .targetPath = setup.targetPath, .screenName = "WoodturningDecalUI"},
      &PaintStepScreens::Decal) != nullptr;
}

std::vector<nlohmann::ordered_json> AutoplayTurning(const AutoplaySetup& setup) {
  AutoTurnOptions o;
  o.assetsDir = setup.assetsDir;
  o.levels = setup.levels;
  o.targetFile = setup.targetPath;
  if (setup.seed) o.seed = *setup.seed;
  std::vector<nlohmann::ordered_json> lines;
  o.onLevel = [&](const AutoTurnResult& r) {
    lines.push_back(nlohmann::ordered_json::parse(r.ToJson()));
    if (setup.onLevel) setup.onLevel(lines.back());
  };
  AutoTurner::Run(o);
  return lines;
}

constexpr std::array kModes = {
    GameMode{.name = "turning", .build = &BuildTurning, .autoplay = &AutoplayTurning},
    GameMode{.name = "woodturning",
             .build = &BuildWoodturning,
             .autoplay = &AutoplayWoodturning,
             .playable = &PlayableWoodturning},
    GameMode{.name = "gallery", .build = &BuildGallery, .autoplay = nullptr},
    GameMode{.name = "sponge", .build = &BuildSponge, .autoplay = nullptr},
    GameMode{.name = "spray", .build = &BuildSpray, .autoplay = nullptr},
    GameMode{.name = "pattern", .build = &BuildPattern, .autoplay = nullptr},
    GameMode{.name = "decal", .build = &BuildDecal, .autoplay = nullptr},
};

}  // namespace

std::span<const GameMode> GameModes::All() { return kModes; }

const GameMode* GameModes::Find(std::string_view name) {
  for (const GameMode& m : kModes)
    if (name == m.name) return &m;
  return nullptr;
}

std::vector<PlayableMode> GameModes::Playable(const GameModeSetup& setup) {
  std::vector<PlayableMode> modes;
  for (const GameMode& m : kModes)
    if (m.playable) {
      modes.push_back(m.playable(setup));
      modes.back().name = m.name;
    }
  return modes;
}

const GameMode& GameModes::Default() { return kModes.front(); }

std::string GameModes::Names() {
  std::string names;
  for (const GameMode& m : kModes) names += (names.empty() ? "" : ", ") + std::string(m.name);
  return names;
}

}  // namespace ws
