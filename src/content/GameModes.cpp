#include "content/GameModes.h"

#include "content/meta/GalleryScene.h"

#include <array>

#include "content/finishing/FinishingPlayLevel.h"
#include "content/finishing/FinishingPlayScene.h"
#include "content/finishing/SpongePlayStep.h"
#include "content/WoodCarveAutoPlayer.h"
#include "content/boardscenes/BoardLevelFactory.h"
#include "content/boardscenes/BoardLevelLoop.h"
#include "content/carve/WoodCarveLevelScene.h"
#include "content/WoodLaserAutoPlayer.h"
#include "content/laser/WoodLaserLevelScene.h"
#include "content/WoodturningAutoPlayer.h"
#include "content/turning/WoodturningLevelScene.h"
#include "content/finishing/SprayStepScene.h"
#include "content/finishing/PaintStepScreens.h"
#include "content/sound/GameAudio.h"
#include "services/AudioVariantGroup.h"
#include "content/turning/TurningLevelFactory.h"
#include "economy/ShopPopup.h"
#include "engine/Log.h"
#include "progress/UserData.h"
#include "woodturning/AutoTurner.h"
#include "woodturning/WoodturningLevelHandler.h"
#include "woodturning/WoodturningSkinCustomization.h"
#include "woodcarve/WoodCarveLevelHandler.h"
#include "woodcarve/WoodCarveSkinCustomization.h"
#include "woodlaser/WoodLaserLevelHandler.h"
#include "woodlaser/WoodLaserSkinCustomization.h"

namespace ws {

namespace {

// The lathe alone: the whole woodturning level without its finishing steps.
bool BuildTurning(Scene& scene, const GameModeSetup& setup) {
  auto& loop = scene.CreateObject("TurningLevelLoop").AddComponent<WoodturningLevelLoop>();
  loop.assetsDir = setup.assetsDir;
  loop.dataDir = setup.dataDir;
  loop.targetPath = setup.targetPath;
  loop.finishing = false;
  if (!loop.Begin() || !scene.FindObjectOfType<LevelHandler>()) return false;
  // Until the loading screen exists to start it, the lathe starts the music.
  if (auto* audio = scene.FindObjectOfType<GameAudio>(); audio && audio->music) audio->music->PlayRandom();
  return true;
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

BoardLevelHandler* CreateWoodCarve(Scene& scene) { return WoodCarveLevelScene::Create(scene); }
BoardLevelHandler* CreateWoodLaser(Scene& scene) { return WoodLaserLevelScene::Create(scene); }
BoardLevelHandler* CreateWoodCarvePaint(Scene& scene) { return WoodCarveLevelScene::Create(scene, true); }
BoardLevelHandler* CreateWoodLaserPaint(Scene& scene) { return WoodLaserLevelScene::Create(scene, true); }

// A board mode's levels one after another, built by `create`: the `--level`
// file's alone, or where `fallback` names what is done with them, the shipped
// levels in place of one that cannot be used.
bool PlayBoardLevels(Scene& scene, const GameModeSetup& setup, BoardLevelScene::Create create, const char* mode,
                     const char* fallback) {
  auto& loop = scene.CreateObject("BoardLevelLoop").AddComponent<BoardLevelLoop>();
  loop.create = create;
  loop.mode = mode;
  loop.levels = BoardLevelScene::Levels(setup.assetsDir, mode, setup.targetPath);
  if (fallback && loop.levels.empty() && !setup.targetPath.empty()) {
    log::warn("the level {} cannot be used; the shipped levels are {} instead", setup.targetPath, fallback);
    loop.levels = BoardLevelScene::Levels(setup.assetsDir, mode, "");
  }
  return loop.Begin();
}

bool BuildWoodCarve(Scene& scene, const GameModeSetup& setup) {
  return PlayBoardLevels(scene, setup, &CreateWoodCarve, "woodcarve", nullptr);
}

// The board takes its wood again from the catalogue; this scene always wears
// the same board, whatever the shop holds chosen.
SceneSkinLinks CarveSkins(LevelHandler& level) {
  auto* carve = dynamic_cast<WoodCarveLevelHandler*>(&level);
  if (!carve || !carve->customization) return {};
  Handle<WoodCarveSkinCustomization> skins = carve->customization;
  SceneSkinLinks links;
  links.woodBoard = [skins](const std::string&) {
    if (skins) skins->UpdateSkin();
  };
  return links;
}

PlayableMode PlayableWoodCarve(const GameModeSetup& setup) {
  return {.name = {},
          .analyticsName = "woodcarve",
          .levelCounter = &UserData::woodCarveLevel,
          .unlocked = &UserData::woodCarveUnlocked,
          .buttonText = "CARVE",
          .buttonTextKey = {},
          .playsOffers = false,
          .factory = std::make_shared<BoardLevelFactory>(&CreateWoodCarve, "woodcarve", setup.assetsDir, setup.targetPath),
          .sceneSkins = &CarveSkins,
          // Opens on the third day of play.
          .unlockDay = 3};
}

bool BuildWoodLaser(Scene& scene, const GameModeSetup& setup) {
  return PlayBoardLevels(scene, setup, &CreateWoodLaser, "woodlaser", "played");
}

// The laser and the board wear the record's choice, which the shop has just
// stored.
SceneSkinLinks LaserSkins(LevelHandler& level) {
  auto* laser = dynamic_cast<WoodLaserLevelHandler*>(&level);
  if (!laser || !laser->customization) return {};
  Handle<WoodLaserSkinCustomization> skins = laser->customization;
  SceneSkinLinks links;
  links.laser = [skins](const std::string&) {
    if (skins) skins->UpdateSkin();
  };
  links.woodBoard = links.laser;
  return links;
}

PlayableMode PlayableWoodLaser(const GameModeSetup& setup) {
  return {.name = {},
          .analyticsName = "woodlaser",
          .levelCounter = &UserData::woodLaserLevel,
          .unlocked = &UserData::woodLaserUnlocked,
          .buttonText = "LASER",
          .buttonTextKey = {},
          .playsOffers = false,
          .factory = std::make_shared<BoardLevelFactory>(&CreateWoodLaser, "woodlaser", setup.assetsDir, setup.targetPath),
          // Bought once, or tried a level at a time for an advert.
          .shopTabs = {ShopPopup::kTabLasers, ShopPopup::kTabWoodBoards},
          .sceneSkins = &LaserSkins,
          .unlockPrice = 2000,
          .tryAdPosition = "try_woodlaser"};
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

// A board mode's whole levels from their paint step, the board cut to the
// level's outline: the paint, the show and the level-complete screen.
bool BuildCarvePaint(Scene& scene, const GameModeSetup& setup) {
  return PlayBoardLevels(scene, setup, &CreateWoodCarvePaint, "woodcarve", "painted");
}

bool BuildLaserPaint(Scene& scene, const GameModeSetup& setup) {
  return PlayBoardLevels(scene, setup, &CreateWoodLaserPaint, "woodlaser", "painted");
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
             .autoplay = &WoodturningAutoPlayer::Run,
             .playable = &PlayableWoodturning},
    GameMode{.name = "woodcarve",
             .build = &BuildWoodCarve,
             .autoplay = &WoodCarveAutoPlayer::Run,
             .playable = &PlayableWoodCarve},
    GameMode{.name = "woodlaser",
             .build = &BuildWoodLaser,
             .autoplay = &WoodLaserAutoPlayer::Run,
             .playable = &PlayableWoodLaser},
    GameMode{.name = "gallery", .build = &BuildGallery, .autoplay = nullptr},
    GameMode{.name = "sponge", .build = &BuildSponge, .autoplay = nullptr},
    GameMode{.name = "spray", .build = &BuildSpray, .autoplay = nullptr},
    GameMode{.name = "pattern", .build = &BuildPattern, .autoplay = nullptr},
    GameMode{.name = "decal", .build = &BuildDecal, .autoplay = nullptr},
    GameMode{.name = "carvepaint", .build = &BuildCarvePaint, .autoplay = nullptr},
    GameMode{.name = "laserpaint", .build = &BuildLaserPaint, .autoplay = nullptr},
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
