#pragma once
// The game from launch: the loading screen, the menu (the lathe on show, the
// swaying camera, a button per playable mode) with its popups, and the game
// flow that plays the levels. The menu's workshop is dressed once its pictures exist.
#include <functional>
#include <string>
#include <vector>

#include "content/meta/ContentLoader.h"
#include "economy/SettingView.h"
#include "engine/Scene.h"
#include "menu/PlayableMode.h"

namespace ws {

class GameFlow;

struct MenuSceneConfig {
  std::string assetsDir;
  // Where kept pieces leave their pictures.
  std::string dataDir;
  // The modes the menu plays, one button each.
  std::vector<PlayableMode> modes;
  AppLinks links;
  // Shown from the first frame.
  MenuIcons icons;
  // The services' start (adverts, then analytics); the game flow runs it in its start-up order.
  std::function<void()> startServices;
  // Plays a random music track.
  std::function<void()> playMusic;
  // Joins what is made behind the loading screen (the bar waits there).
  std::function<void()> awaitContent;
  // False while the content is still being made (see LoadingView::IsContentReady).
  std::function<bool()> contentReady;
};

class MenuScene {
 public:
  // The interface and the game flow, without touching GameAssets; the flow
  // wakes at once (loading screen shown).
  static GameFlow& Build(Scene& scene, const MenuSceneConfig& config);
  // The loading screen alone, as the launch shows it, for the window's first
  // frame while the rest is built. Its word waits for the player's language,
  // which is in the settings not read yet.
  static void BuildCover(Scene& scene);
  // The workshop behind the menu: table, lathe, log and the swaying camera,
  // under the flow's menu object. Needs the generated pictures.
  static void Dress(Scene& scene, GameFlow& flow);
};

}  // namespace ws
