#include "platform/ScratchFolder.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include "engine/Log.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "woodshop-";

// The owner's pid of a name woodshop-<kind>-<pid> (kind: lower-case letters).
std::optional<pid_t> OwnerOf(std::string_view name) {
  if (!name.starts_with(kPrefix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  const size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos) return std::nullopt;
  for (char c : name.substr(0, dash))
    if (c < 'a' || c > 'z') return std::nullopt;
  const std::string_view digits = name.substr(dash + 1);
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (ec != std::errc() || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
  return pid;
}

// EPERM: it runs, as someone else.
bool Runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

void ScratchFolder::RemoveLeftovers(const fs::path& temp) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(temp, ec)) {
    const auto owner = OwnerOf(entry.path().filename().string());
    // Only real folders: a link of that name is someone's, not a leftover.
    std::error_code statError;
    if (!owner || *owner == ::getpid() || !fs::is_directory(entry.symlink_status(statError)) || Runs(*owner)) continue;
    // Removed while locked, so a second sweeper or a late owner never meets half a folder.
    const DataFolderLock lock = DataFolderLock::Take(entry.path().string());
    if (!lock.held()) continue;
    std::error_code removeError;
    fs::remove_all(entry.path(), removeError);
    if (removeError) {
      log::warn("{} was left by a run that no longer runs and cannot be removed: {}", entry.path().string(),
                removeError.message());
      continue;
    }
    log::info("removed {}, left by a run that no longer runs", entry.path().string());
  }
}

std::unique_ptr<ScratchFolder> ScratchFolder::Create(std::string_view kind) {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) {
    log::error("no temporary folder for a {} run: {}", kind, ec.message());
    return nullptr;
  }
  RemoveLeftovers(temp);
  const fs::path path = temp / (std::string(kPrefix) + std::string(kind) + "-" + std::to_string(::getpid()));
  auto refuse = [&](const std::string& why) {
    log::error("cannot make the {} run's folder {}: {}", kind, path.string(), why);
    return nullptr;
  };
  // A folder of this name is a dead process's that had our pid, or this
  // process's own from an earlier run; a link of this name is only unlinked.
  std::error_code absent;  // no such file: the usual case
  const fs::file_status before = fs::symlink_status(path, absent);
  if (fs::is_directory(before) && DataFolderLock::Take(path.string()).inUse())
    return refuse("another process holds it");
  if (fs::exists(before)) fs::remove_all(path, ec);
  // Made new, never an existing folder, and the player's alone.
  if (ec || ::mkdir(path.c_str(), 0700) != 0) return refuse(ec ? ec.message() : std::strerror(errno));
  DataFolderLock lock = DataFolderLock::Take(path.string());
  if (!lock.held()) return refuse("it cannot be locked");
  return std::unique_ptr<ScratchFolder>(new ScratchFolder(path.string(), std::move(lock)));
}

ScratchFolder::~ScratchFolder() {
  // Removed while still locked (the lock goes with the members, after this).
  std::error_code ec;
  fs::remove_all(path_, ec);
  if (ec) log::warn("cannot remove {}: {}", path_, ec.message());
}

}  // namespace ws
