#pragma once
// A data folder for one run in the system's temporary folder,
// <temp>/woodshop-<kind>-<pid> (the built-in players' "autoplay", a replay's
// "replay"): made empty and locked (DataFolderLock) by Create, removed with
// all it holds when the owner goes, on every path out. A killed run cannot
// remove its own, so Create first removes those left by processes that no
// longer run; a folder whose owner still runs, or still holds its lock (a
// process the pid cannot see), is never touched.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/DataFolderLock.h"

namespace ws {

class ScratchFolder {
 public:
  // The folder, or nullptr with one log line when it cannot be made.
  static std::unique_ptr<ScratchFolder> Create(std::string_view kind);

  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  // Removes the scratch folders of dead processes in `temp`.
  static void RemoveLeftovers(const std::filesystem::path& temp);
  ScratchFolder(std::string path, DataFolderLock lock) : path_(std::move(path)), lock_(std::move(lock)) {}
  std::string path_;
  DataFolderLock lock_;
};

}  // namespace ws
