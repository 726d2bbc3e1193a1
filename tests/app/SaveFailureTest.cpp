// Saves the data folder refuses, in the middle of a run: the player is told
// each time, the game goes on and tries again at the next save, and a quit
// whose save fails says the progress is lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "engine/Screen.h"
#include "platform/SqliteStoredSettings.h"
#include "progress/UserData.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

class SaveFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir);
    options.headless = true;
    options.dataDir = dir.string();
    Screen::SetSize(540, 1170);
  }
  void TearDown() override {
    host.reset();
    fs::remove_all(dir);
  }
  void Launch() {
    host = std::make_unique<GameHost>(options);
    ASSERT_TRUE(host->Start());
    Frames(30);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) host->Frame(1.0f / 60.0f);
  }
  // Some progress, then the app goes to the background (a save) and comes back.
  void EarnAndPause() {
    UserData::current->money += 10;
    host->Pause(true);
    host->Pause(false);
  }
  std::string Notice() {
    const auto state = host->DumpState()["screenState"];
    return state.contains("NotificationView") ? state["NotificationView"].value("message", "") : "";
  }
  // Writes fail as on a full disk (and as root too): the journal cannot be made.
  void BlockWrites(bool blocked) {
    if (blocked)
      fs::create_directory(journal);
    else
      fs::remove(journal);
  }
  int StoredMoney() {
    const auto store = SqliteStoredSettings::Open((dir / SqliteStoredSettings::kFileName).string());
    std::string error;
    const auto record = UserData::FromJson(store->GetString(UserData::kStoredKey), error);
    return record ? record->money : -1;
  }

  fs::path dir = fs::temp_directory_path() / ("woodshop-savefail-" + std::to_string(::getpid()));
  fs::path journal = dir / "settings.db-journal";
  AppOptions options;
  std::unique_ptr<GameHost> host;
};

TEST_F(SaveFailureTest, ThePlayerIsToldEachTimeAndTheNextSaveTriesAgain) {
  Launch();
  EarnAndPause();
  EXPECT_EQ(Notice(), "");
  const int saved = UserData::current->money;

  BlockWrites(true);
  EarnAndPause();
  EXPECT_EQ(Notice(), "PROGRESS CANNOT BE SAVED");
  Frames(120);  // the notice has gone
  ASSERT_EQ(Notice(), "");
  EarnAndPause();
  EXPECT_EQ(Notice(), "PROGRESS CANNOT BE SAVED") << "told again at the next failed save";
  Frames(120);

  BlockWrites(false);
  EarnAndPause();
  EXPECT_EQ(Notice(), "") << "saving works again";
  const int earned = UserData::current->money;
  EXPECT_EQ(earned, saved + 30);
  host->Quit();
  EXPECT_FALSE(host->progressLost());
  host.reset();
  EXPECT_EQ(StoredMoney(), earned) << "what the failed saves held was written by the next one";
}

TEST_F(SaveFailureTest, AQuitWhoseSaveFailsSaysTheProgressIsLost) {
  Launch();
  EarnAndPause();
  const int saved = UserData::current->money;
  BlockWrites(true);
  UserData::current->money += 10;
  host->Quit();
  EXPECT_TRUE(host->progressLost());
  host.reset();
  BlockWrites(false);
  EXPECT_EQ(StoredMoney(), saved) << "the last whole save is intact";
}

}  // namespace
}  // namespace ws
