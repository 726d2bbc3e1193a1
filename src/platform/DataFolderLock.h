#pragma once
// One copy of the game at a time on a data folder: an exclusive lock on the
// folder itself (flock), held while this owner lives. The system drops it
// when the process ends, however it ends, so a killed copy leaves nothing
// stale, and the folder gains no lock file (a read-only folder locks too).
// The owners one process takes on one folder share its lock, so the parts of
// one run (a replay's restore, then its game) never shut each other out.
#include <memory>
#include <string>

namespace ws {

class DataFolderLock {
 public:
  enum class State {
    None,     // not taken
    Held,     // this process has the folder
    InUse,    // another process has it
    Unlocked  // the folder cannot be locked (no such folder, a file system without locks)
  };

  DataFolderLock() = default;

  // Takes `folder`'s lock without waiting; `folder` must exist.
  static DataFolderLock Take(const std::string& folder);

  State state() const { return state_; }
  bool held() const { return state_ == State::Held; }
  bool inUse() const { return state_ == State::InUse; }

 private:
  std::shared_ptr<const void> hold_;  // the locked folder's open descriptor, shared in the process
  State state_ = State::None;
};

}  // namespace ws
