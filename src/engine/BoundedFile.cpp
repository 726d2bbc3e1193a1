#include "engine/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

namespace ws {
namespace {

// Why `mode` is not read, or nullptr for a regular file.
const char* Refusal(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  return S_ISDIR(mode) ? "is a folder" : "is not a regular file";
}

}  // namespace

std::optional<std::string> BoundedFile::Read(const std::filesystem::path& path, size_t maxBytes, std::string& error,
                                             Links links) {
  // A pipe, a socket or a device is refused before it is opened: opening a
  // FIFO waits for a writer, and a device may do something on open.
  struct stat st {};
  if ((links == Links::Refuse ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st)) != 0) {
    error = "cannot be read";
    return std::nullopt;
  }
  if (S_ISLNK(st.st_mode)) {
    error = "is a link";
    return std::nullopt;
  }
  if (const char* why = Refusal(st.st_mode)) {
    error = why;
    return std::nullopt;
  }
  // Swapped for a FIFO since the stat: O_NONBLOCK makes that open return at
  // once, and the check on the open file catches it; for a link, O_NOFOLLOW.
  const int fd = ::open(path.c_str(),
                        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0));
  if (fd < 0) {
    error = errno == ELOOP ? "is a link" : "cannot be read";
    return std::nullopt;
  }
  std::optional<std::string> bytes;
  if (::fstat(fd, &st) != 0) {
    error = "cannot be read";
  } else if (const char* why = Refusal(st.st_mode)) {
    error = why;
  } else {
    bytes.emplace();
    char chunk[64 * 1024];
    for (;;) {
      const ssize_t got = ::read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error = "cannot be read";
        bytes.reset();
        break;
      }
      if (got == 0) break;
      // A file that grows while it is read (or lies about its size) stops here.
      if (static_cast<size_t>(got) > maxBytes - bytes->size()) {
        error = fmt::format("is larger than {} bytes", maxBytes);
        bytes.reset();
        break;
      }
      bytes->append(chunk, static_cast<size_t>(got));
    }
  }
  ::close(fd);
  return bytes;
}

bool BoundedFile::Missing(const std::filesystem::path& path) {
  std::error_code ec;
  return !std::filesystem::exists(path, ec);
}

}  // namespace ws
