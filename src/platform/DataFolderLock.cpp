#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace ws {

namespace {

// The open folder whose descriptor carries the lock; closing it unlocks.
struct Hold {
  explicit Hold(int f) : fd(f) {}
  ~Hold() { ::close(fd); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  int fd;
};

using FolderKey = std::pair<dev_t, ino_t>;

// The folders this process holds, by identity (not by name: two names may be one folder).
std::mutex gMutex;
std::map<FolderKey, std::weak_ptr<Hold>>& Holds() {
  static std::map<FolderKey, std::weak_ptr<Hold>> holds;
  return holds;
}

}  // namespace

DataFolderLock DataFolderLock::Take(const std::string& folder) {
  DataFolderLock out;
  out.state_ = State::Unlocked;
  // O_CLOEXEC: a program the game starts (a browser) must not inherit the lock and outlive it.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return out;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return out;
  }
  const FolderKey key{st.st_dev, st.st_ino};
  std::lock_guard guard(gMutex);
  auto& holds = Holds();
  std::erase_if(holds, [](const auto& entry) { return entry.second.expired(); });
  if (auto it = holds.find(key); it != holds.end())
    if (auto held = it->second.lock()) {
      ::close(fd);  // a second descriptor: closing it leaves the first one's flock alone
      out.hold_ = std::move(held);
      out.state_ = State::Held;
      return out;
    }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    out.state_ = errno == EWOULDBLOCK ? State::InUse : State::Unlocked;
    ::close(fd);
    return out;
  }
  auto hold = std::make_shared<Hold>(fd);
  holds[key] = hold;
  out.hold_ = std::move(hold);
  out.state_ = State::Held;
  return out;
}

}  // namespace ws
