#pragma once
// A headless `--play turning` host in this process, in a data folder of its own
// that the test removes again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/GameHost.h"
#include "engine/Screen.h"

namespace ws {

class HeadlessLatheFixture : public ::testing::Test {
 protected:
  explicit HeadlessLatheFixture(const char* folder) : folder_(folder) {}
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / (folder_ + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    options.headless = true;
    options.play = "turning";
    options.dataDir = dir.string();
    Screen::SetSize(540, 1170);
    host = std::make_unique<GameHost>(options);
    ASSERT_TRUE(host->Start());
  }
  void TearDown() override {
    host.reset();
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  AppOptions options;
  std::unique_ptr<GameHost> host;

 private:
  std::string folder_;
};

}  // namespace ws
