#pragma once
// A fresh process for each test: in-memory stored settings, a manual clock,
// no record loaded, settings flags at their initial values.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/MemoryStoredSettings.h"
#include "progress/OptionSetting.h"
#include "progress/UserData.h"
#include "services/ProcessState.h"

namespace ws {

class ProgressFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessState::Reset();
    StoredSettings::SetCurrent(&settings);
    UserData::SetClock(&clock);
  }
  void TearDown() override {
    UserData::Unload();
    UserData::SetClock(nullptr);
    StoredSettings::SetCurrent(nullptr);
  }
  // A new launch of the app at the clock's current time.
  UserData& Launch() {
    UserData::Unload();
    EXPECT_TRUE(UserData::Load(false));
    return *UserData::current;
  }

  MemoryStoredSettings settings;
  ManualClock clock{DateTime::FromCivil(2026, 1, 1, 12, 0, 0)};
};

}  // namespace ws
