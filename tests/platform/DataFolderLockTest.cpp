/*
 * Checks that a data folder is locked by one process at a time while owners inside that process
 * share the lock. Rival holders are a forked child, which can be killed without any cleanup, and
 * the flock command, which shares no descriptors with the test. The lock must leave no file in the
 * folder.
 */
#include "platform/DataFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace ws {
namespace {

namespace fs = std::filesystem;

// Another process holding `folder`'s lock until it is killed.
class OtherCopy {
 public:
  explicit OtherCopy(const fs::path& folder) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    pid_ = ::fork();
    // The child never leaves this branch: returning would run the rest of the tests a second time.
    if (pid_ == 0) {
      const DataFolderLock lock = DataFolderLock::Take(folder.string());
      (void)!::write(ready[1], lock.held() ? "y" : "n", 1);
      for (;;) ::pause();
    }
    char answer = 0;
    // Blocks until the child has tried to take the lock, so held() is settled once the constructor
    // ends.
    EXPECT_EQ(::read(ready[0], &answer, 1), 1);
    held_ = answer == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~OtherCopy() { Kill(); }
  bool held() const { return held_; }
  void Kill() {
    // Lets the destructor follow an explicit Kill. It also keeps 0 and a failed fork's -1 from
    // kill(), where they address whole groups of processes.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  bool held_ = false;
};

class DataFolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }
  // The process id keeps test runs going on side by side out of each other's folder.
  fs::path folder = fs::temp_directory_path() / ("ws_lock_" + std::to_string(::getpid()));
};

TEST_F(DataFolderLockTest, OneProcessAtATimeAndAKillFreesIt) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    OtherCopy other(folder);
    ASSERT_TRUE(other.held());
    EXPECT_TRUE(DataFolderLock::Take(folder.string()).inUse());
    EXPECT_TRUE(DataFolderLock::Take((folder / ".").string()).inUse()) << "another name of the same folder";
    other.Kill();
    EXPECT_TRUE(DataFolderLock::Take(folder.string()).held()) << "the system dropped the killed copy's lock";
  }
  EXPECT_TRUE(fs::is_empty(folder)) << "no lock file";
}

// The parts of one run share the lock; it is free again once the last of them goes.
TEST_F(DataFolderLockTest, OwnersInOneProcessShareTheLock) {
  // Another program entirely (a fork would share this process's descriptors).
  const std::string anotherProgram = "flock --nonblock --conflict-exit-code 9 " + folder.string() + " true";
  std::optional<DataFolderLock> first = DataFolderLock::Take(folder.string());
  std::optional<DataFolderLock> second = DataFolderLock::Take(folder.string());
  ASSERT_TRUE(first->held());
  ASSERT_TRUE(second->held());
  // Nonzero means flock was refused and exited with 9; once the lock is free it runs true and
  // returns 0.
  EXPECT_NE(std::system(anotherProgram.c_str()), 0);
  first.reset();
  EXPECT_NE(std::system(anotherProgram.c_str()), 0) << "still held by the second owner";
  second.reset();
  EXPECT_EQ(std::system(anotherProgram.c_str()), 0);
}

TEST_F(DataFolderLockTest, WhatIsNoFolderCannotBeLocked) {
  EXPECT_EQ(DataFolderLock::Take((folder / "missing").string()).state(), DataFolderLock::State::Unlocked);
  EXPECT_EQ(DataFolderLock().state(), DataFolderLock::State::None);
}

}  // namespace
}  // namespace ws
