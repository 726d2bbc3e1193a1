/*
 * Maps each mode's name to plain functions that build it, play it automatically or describe it to
 * the menu, and answers lookups over that table. The functions are thin adapters: they turn the
 * common setup structs into the config each scene, level loop or auto player wants, and reduce the
 * outcome to a bool or a list of JSON objects. The modes the menu plays also supply skin links,
 * through which a choice in the shop reaches the level on show. The table's order matters, since
 * the first row is the default and the menu's entries follow it.
 */
#include "content/GameModes.h"

#include "content/meta/GalleryScene.h"
#include "content/boardscenes/BoardPaintPlayScene.h"

#include <array>

#include "content/finishing/FinishingPlayLevel.h"
#include "content/finishing/FinishingPlayScene.h"
#include "content/finishing/SpongePlayStep.h"
#include "content/WoodCarveAutoPlayer.h"
#include "content/carve/WoodCarveLevelFactory.h"
#include "content/carve/WoodCarveLevelScene.h"
#include "content/WoodLaserAutoPlayer.h"
#include "content/laser/WoodLaserLevelFactory.h"
#include "content/laser/WoodLaserLevelScene.h"
#include "content/WoodturningAutoPlayer.h"
#include "content/turning/WoodturningLevelScene.h"
#include "content/finishing/SprayStepScene.h"
#include "content/finishing/PaintStepScreens.h"
#include "content/turning/TurningPlayLevel.h"
#include "content/turning/TurningPlayScene.h"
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

// The scene builders return a pointer that is null on failure; this adapter and the similar ones
// below turn it into the table's bool.
bool BuildTurning(Scene& scene, const GameModeSetup& setup) {
  return TurningPlayScene::Build(
             scene, {.assetsDir = setup.assetsDir, .targetPath = setup.targetPath, .dataDir = setup.dataDir}) != nullptr;
}

bool BuildGallery(Scene& scene, const GameModeSetup& setup) {
  // The callbacks are left empty, so the gallery opened this way has no close, turn-again or play
  // button.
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
  // Starting the loop is not enough: the mode counts as built only if a level handler then exists
  // in the scene. The search is skipped when Begin fails.
  return loop.Begin() && scene.FindObjectOfType<LevelHandler>();
}

// The lathe wears the shop's log and table at once.
SceneSkinLinks TurningSkins(LevelHandler& level) {
  auto* turning = dynamic_cast<WoodturningLevelHandler*>(&level);
  // A level of another kind, or one without a customization, gets an empty set of links, so the
  // caller needs no check of its own.
  if (!turning || !turning->customization) return {};
  Handle<WoodturningSkinCustomization> skins = turning->customization;
  SceneSkinLinks links;
  // The links may outlive the level, as they are plain functions held elsewhere; each captures a
  // handle and tests it before use.
  links.log = [skins](const std::string& id) {
    if (skins) skins->UpdateLog(id);
  };
  links.table = [skins](const std::string& id) {
    if (skins) skins->UpdateTable(id);
  };
  return links;
}

// The name stays empty here because Playable fills it from the table's row, which keeps the name
// in one place. The counter is passed as a pointer and not as a value, so a reader gets the
// record's level at that time. With no unlocked flag there is nothing to earn before playing. The
// setup's target path is not used: the factory takes just the two folders.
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
  // Without a seed the run uses 1, so two runs with the same setup start from the same seed.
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

bool BuildWoodCarve(Scene& scene, const GameModeSetup& setup) {
  auto& loop = scene.CreateObject("WoodCarveLevelLoop").AddComponent<WoodCarveLevelLoop>();
  // The loop gets its list of levels before Begin, which has nothing else from the setup to work
  // from.
  loop.levels = WoodCarveLevelScene::Levels(setup.assetsDir, setup.targetPath);
  return loop.Begin();
}

// The board takes its wood again from the catalogue; this scene always wears
// the same board, whatever the shop holds chosen.
SceneSkinLinks CarveSkins(LevelHandler& level) {
  auto* carve = dynamic_cast<WoodCarveLevelHandler*>(&level);
  if (!carve || !carve->customization) return {};
  Handle<WoodCarveSkinCustomization> skins = carve->customization;
  SceneSkinLinks links;
  // The id is ignored on purpose: UpdateSkin takes no argument, and the link serves only as the
  // signal to dress the board again.
  links.woodBoard = [skins](const std::string&) {
    if (skins) skins->UpdateSkin();
  };
  return links;
}

// Unlike woodturning, this mode has a flag in the record that says whether it is open, plays no
// offers and hands the target path on to its factory. It names no shop tabs. The initialisers must
// keep the order of the struct's fields, as the language requires.
PlayableMode PlayableWoodCarve(const GameModeSetup& setup) {
  return {.name = {},
          .analyticsName = "woodcarve",
          .levelCounter = &UserData::woodCarveLevel,
          .unlocked = &UserData::woodCarveUnlocked,
          .buttonText = "CARVE",
          .buttonTextKey = {},
          .playsOffers = false,
          .factory = std::make_shared<WoodCarveLevelFactory>(setup.assetsDir, setup.targetPath),
          .sceneSkins = &CarveSkins,
          // Opens on the third day of play.
          .unlockDay = 3};
}

bool BuildWoodLaser(Scene& scene, const GameModeSetup& setup) {
  auto& loop = scene.CreateObject("WoodLaserLevelLoop").AddComponent<WoodLaserLevelLoop>();
  loop.levels = WoodLaserLevelScene::Levels(setup.assetsDir, setup.targetPath);
  // The fallback applies only when a level file was asked for. With an empty path the first lookup
  // was already for the shipped levels, and a second one would only repeat it.
  if (loop.levels.empty() && !setup.targetPath.empty()) {
    log::warn("the level {} cannot be used; the shipped levels are played instead", setup.targetPath);
    loop.levels = WoodLaserLevelScene::Levels(setup.assetsDir, "");
  }
  return loop.Begin();
}

// The laser and the board wear the record's choice, which the shop has just
// stored.
SceneSkinLinks LaserSkins(LevelHandler& level) {
  auto* laser = dynamic_cast<WoodLaserLevelHandler*>(&level);
  if (!laser || !laser->customization) return {};
  Handle<WoodLaserSkinCustomization> skins = laser->customization;
  SceneSkinLinks links;
  // The id is not needed, since UpdateSkin works from the record. This relies on the shop storing
  // the choice before it calls the link.
  links.laser = [skins](const std::string&) {
    if (skins) skins->UpdateSkin();
  };
  // One UpdateSkin call serves both kinds of item, so the board shares the laser's link.
  links.woodBoard = links.laser;
  return links;
}

// This mode can be opened by price or tried for an advert, where carving opens by day. The price
// and the advert position are data for the menu; nothing here charges or unlocks.
PlayableMode PlayableWoodLaser(const GameModeSetup& setup) {
  return {.name = {},
          .analyticsName = "woodlaser",
          .levelCounter = &UserData::woodLaserLevel,
          .unlocked = &UserData::woodLaserUnlocked,
          .buttonText = "LASER",
          .buttonTextKey = {},
          .playsOffers = false,
          .factory = std::make_shared<WoodLaserLevelFactory>(setup.assetsDir, setup.targetPath),
          // Bought once, or tried a level at a time for an advert.
          .shopTabs = {ShopPopup::kTabLasers, ShopPopup::kTabWoodBoards},
          .sceneSkins = &LaserSkins,
          .unlockPrice = 2000,
          .tryAdPosition = "try_woodlaser"};
}

// This and the next three modes play one finishing step each in the same scene. They differ only
// in the screen's name and in the function that builds the step, so another finishing step needs
// just such a pair and a table row.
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

// Both board painting modes use one scene; the laser variant below only adds the woodlaser flag.
// The target path is passed as the level to paint.
bool BuildCarvePaint(Scene& scene, const GameModeSetup& setup) {
  return BoardPaintPlayScene::Build(scene, {.assetsDir = setup.assetsDir, .levelPath = setup.targetPath}) != nullptr;
}

bool BuildLaserPaint(Scene& scene, const GameModeSetup& setup) {
  return BoardPaintPlayScene::Build(
             scene, {.assetsDir = setup.assetsDir, .levelPath = setup.targetPath, .woodlaser = true}) != nullptr;
}

// Only the assets folder, the level count, the target file, the seed and the callback carry over.
// The data folder, settings, calendar, advert and remote values in the setup have no effect on
// this mode.
std::vector<nlohmann::ordered_json> AutoplayTurning(const AutoplaySetup& setup) {
  AutoTurnOptions o;
  o.assetsDir = setup.assetsDir;
  o.levels = setup.levels;
  o.targetFile = setup.targetPath;
  // Without a seed the options keep their own default, in place of one chosen here.
  if (setup.seed) o.seed = *setup.seed;
  std::vector<nlohmann::ordered_json> lines;
  // The callback holds references to the locals of this function, so it is good only for the
  // length of the Run call below.
  o.onLevel = [&](const AutoTurnResult& r) {
    // A result comes as JSON text and is parsed back into an object. It is stored first, so the
    // caller's callback and the returned list see the same object.
    lines.push_back(nlohmann::ordered_json::parse(r.ToJson()));
    if (setup.onLevel) setup.onLevel(lines.back());
  };
  AutoTurner::Run(o);
  return lines;
}

// The array's size follows from the rows, so a new row needs no count to be kept in step. A row
// that leaves playable out gets nullptr and stays off the menu; a null autoplay means there is no
// built-in player.
constexpr std::array kModes = {
    GameMode{.name = "turning", .build = &BuildTurning, .autoplay = &AutoplayTurning},
    GameMode{.name = "woodturning",
             .build = &BuildWoodturning,
             .autoplay = &AutoplayWoodturning,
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
  // The names are compared by content and case, and the first match wins, so a repeated name would
  // hide the later row.
  for (const GameMode& m : kModes)
    if (name == m.name) return &m;
  return nullptr;
}

std::vector<PlayableMode> GameModes::Playable(const GameModeSetup& setup) {
  std::vector<PlayableMode> modes;
  for (const GameMode& m : kModes)
    if (m.playable) {
      // Each call makes new entries, and with them new level factories, so the result is worth
      // keeping rather than asking for again. The row's name is then written over the empty one.
      modes.push_back(m.playable(setup));
      modes.back().name = m.name;
    }
  return modes;
}

// Putting another row first in the table changes what this returns.
const GameMode& GameModes::Default() { return kModes.front(); }

std::string GameModes::Names() {
  std::string names;
  // The separator goes before every name but the first, so the text begins "turning, woodturning,
  // woodcarve" and has no comma at the end.
  for (const GameMode& m : kModes) names += (names.empty() ? "" : ", ") + std::string(m.name);
  return names;
}

}  // namespace ws
