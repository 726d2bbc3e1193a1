// Files from outside the program (named on the command line or lying in the
// data folder) are read only when they are regular files: a pipe nobody
// writes to, or a device, is refused at once with one line, never waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <utility>
#include <string>

#include "platform/SqliteStoredSettings.h"
#include "progress/UserData.h"
#include "ShellRun.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class OutsideFilesCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(data);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A pipe at `path` that nobody ever writes to.
  std::string Pipe(const fs::path& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    return path.string();
  }
  // A stored game with the kept piece vase_01 (its picture is the caller's).
  void KeepAVase() {
    UserData record;
    WoodturningProductData& vase = record.GetWoodturningProductData("vase_01");
    vase.skinId = "pine";
    for (int i = 0; i <= 40; ++i) {
      const float x = -3.75f + 7.5f * static_cast<float>(i) / 40.0f;
      vase.edges.emplace_back(x, 1.1f + 0.5f * std::sin(x * 1.3f));
    }
    auto settings = SqliteStoredSettings::Open((data / SqliteStoredSettings::kFileName).string());
    ASSERT_TRUE(settings);
    settings->SetString(UserData::kStoredKey, record.ToJson());
    settings->Save();
  }

  fs::path dir = fs::temp_directory_path() / ("ws-outside-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path data = dir / "data";
};

TEST_F(OutsideFilesCliTest, WhatIsNotARegularFileIsRefusedAtOnceWithOneLine) {
  const std::string run = "--headless --data-dir " + data.string() + " ";
  struct Case {
    const char* what;
    // Makes the file and gives the arguments and the line logged once.
    std::function<std::pair<std::string, std::string>()> make;
    int status;
  } cases[] = {
      {"a pipe as the script",
       [&] {
         const auto p = Pipe(dir / "script.json");
         return std::pair{run + "--script " + p, "script " + p + " is not a regular file"};
       },
       2},
      {"a device as the script",
       [&] { return std::pair{run + "--script /dev/zero", std::string("script /dev/zero is not a regular file")}; }, 2},
      {"a pipe as the remote values",
       [&] {
         const auto p = Pipe(dir / "remote.json");
         return std::pair{run + "--frames 3 --remote-config " + p, "remote config: " + p + " is not a regular file"};
       },
       0},
      {"a device as the remote values",
       [&] {
         return std::pair{run + "--frames 3 --remote-config /dev/zero",
                          std::string("remote config: /dev/zero is not a regular file")};
       },
       0},
      {"a pipe as the target piece",
       [&] {
         const auto p = Pipe(dir / "target.json");
         return std::pair{run + "--frames 3 --play turning --target " + p, p + " is not a regular file"};
       },
       0},
      {"a pipe as the laser's board level (the shipped levels are played instead)",
       [&] {
         const auto p = Pipe(dir / "level.json");
         return std::pair{run + "--frames 3 --play woodlaser --level " + p, p + " is not a regular file"};
       },
       0},
      {"a pipe as the advert settings in the data folder",
       [&] {
         const auto p = Pipe(data / "ads_settings.json");
         return std::pair{run + "--frames 3", "ads settings: " + p + " is not a regular file"};
       },
       0},
      {"a pipe as a kept picture in the gallery",
       [&] {
         KeepAVase();
         const auto p = Pipe(data / "woodturning_vase_01.png");
         return std::pair{run + "--frames 10 --play gallery", p + " is not a regular file"};
       },
       0},
      {"a pipe as the kept picture of an export",
       [&] {
         KeepAVase();
         const auto p = Pipe(data / "woodturning_vase_01.png");
         return std::pair{"--export-piece vase_01 --out " + (dir / "vase.glb").string() + " --data-dir " + data.string(),
                          p + " is not a regular file"};
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(data);
    const auto [args, line] = c.make();
    // A reader that waits on the pipe is stopped here (status 124), not left hanging.
    const test::ShellResult r = test::RunShell("timeout 60 " + std::string(WOODSHOP_BINARY) + " " + args, dir);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(Count(r.err, line), 1u) << "wanted once: " << line << "\n" << r.err;
  }
}

}  // namespace
}  // namespace ws
