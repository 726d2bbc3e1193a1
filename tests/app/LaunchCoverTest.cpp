#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/GameHost.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/ScreenRegistry.h"
#include "platform/SqliteStoredSettings.h"

namespace ws {
namespace {

// What the window is given to show while the host builds the game: the loading
// screen alone, before the settings are read and the menu exists.
struct CoverCase {
  const char* name;
  std::string play;
  bool shown;
};

class LaunchCoverTest : public ::testing::TestWithParam<CoverCase> {};

TEST_P(LaunchCoverTest, TheLoadingScreenShowsBeforeTheSettingsAndTheMenu) {
  const CoverCase& c = GetParam();
  const auto dir = std::filesystem::temp_directory_path() / ("woodshop-cover-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  AppOptions options;
  options.headless = true;
  options.play = c.play;
  options.dataDir = dir.string();
  Screen::SetSize(540, 1170);
  auto host = std::make_unique<GameHost>(options);
  int shown = 0;
  std::vector<std::string> coverScreens;
  bool settingsRead = true;
  Scene* coverScene = nullptr;
  host->SetCoverPresenter([&] {
    ++shown;
    coverScene = Scene::Active();
    ASSERT_NE(coverScene, nullptr);
    coverScreens = coverScene->System<ScreenRegistry>().ShowingNames();
    settingsRead = std::filesystem::exists(dir / SqliteStoredSettings::kFileName);
  });
  ASSERT_TRUE(host->Start());
  EXPECT_EQ(shown, c.shown ? 1 : 0);
  if (c.shown) {
    EXPECT_EQ(coverScreens, std::vector<std::string>{"LoadingView"});
    EXPECT_FALSE(settingsRead);
    // The game's own scene took over; its loading screen stands in the same place.
    EXPECT_EQ(Scene::Active(), &host->scene());
    const auto showing = host->scene().System<ScreenRegistry>().ShowingNames();
    EXPECT_NE(std::find(showing.begin(), showing.end(), "LoadingView"), showing.end());
  }
  host->Frame(1.0f / 60.0f);
  host->Quit();
  host.reset();
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Starts, LaunchCoverTest,
                         ::testing::Values(CoverCase{"Launch", "", true}, CoverCase{"ModeFromTheCommandLine", "turning", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws
