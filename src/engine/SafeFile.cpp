/*
 * Writes whole files through a temporary file and a rename, and appends to existing ones directly.
 * Create or Append opens a descriptor, Put writes to it as often as needed, and Commit flushes and
 * closes it, renaming only for a created file. An empty target_ marks an append, and fd_ at -1
 * marks an object with nothing left to close or remove. Write chains the three steps for callers
 * that hold all the bytes.
 */
#include "engine/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fmt/format.h>

namespace ws {
namespace {

// Names tried beside the file before giving up: each taken one is a leftover
// of a killed run or something planted there, and is never opened.
constexpr int kTemporaryNames = 16;

std::string Reason(const char* what, int error) { return fmt::format("{} ({})", what, std::strerror(error)); }

}  // namespace

SafeFile::SafeFile(int fd, std::string temporary, std::string target)
    : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {}

SafeFile::SafeFile(SafeFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), temporary_(std::move(other.temporary_)), target_(std::move(other.target_)) {}

SafeFile& SafeFile::operator=(SafeFile&& other) noexcept {
  if (this != &other) {
    Discard();
    // The source is left with fd_ at -1, so its destructor neither closes the descriptor nor
    // removes the temporary file this object now owns.
    fd_ = std::exchange(other.fd_, -1);
    temporary_ = std::move(other.temporary_);
    target_ = std::move(other.target_);
  }
  return *this;
}

SafeFile::~SafeFile() { Discard(); }

void SafeFile::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  // For an append temporary_ is the real file, so it must not be removed here.
  if (!target_.empty()) ::unlink(temporary_.c_str());
}

std::optional<SafeFile> SafeFile::Create(const std::filesystem::path& path, std::string& error, Access access) {
  const std::string target = path.string();
  const mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
  const long pid = static_cast<long>(::getpid());
  for (int n = 0; n < kTemporaryNames; ++n) {
    // For target "save" and pid 42 the names run save.42.tmp, save.42-1.tmp and so on up to
    // save.42-15.tmp.
    std::string temporary = n == 0 ? fmt::format("{}.{}.tmp", target, pid) : fmt::format("{}.{}-{}.tmp", target, pid, n);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return SafeFile(fd, std::move(temporary), target);
    // Only a taken name is worth another try; any other error, such as a missing folder, ends the
    // search.
    if (errno != EEXIST) {
      error = Reason("its temporary file cannot be created", errno);
      return std::nullopt;
    }
  }
  error = fmt::format("every temporary name beside it is taken ({}.{}.tmp and {} more)", target, pid,
                      kTemporaryNames - 1);
  return std::nullopt;
}

std::optional<SafeFile> SafeFile::Append(const std::filesystem::path& path, std::string& error) {
  const std::string name = path.string();
  // O_NONBLOCK: a pipe without a reader fails at once instead of holding the game.
  const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno == ELOOP ? std::string("is a link") : Reason("cannot be opened", errno);
    return std::nullopt;
  }
  struct stat st {};
  // Checks the open descriptor rather than the path, so the answer is about the very file that
  // will be written. A pipe that does have a reader gets past open() and is turned away here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "is not a regular file";
    return std::nullopt;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return SafeFile(fd, name, std::string());
}

bool SafeFile::Put(std::span<const std::byte> bytes, std::string& error) {
  if (fd_ < 0) {
    error = "is closed";
    return false;
  }
  const std::byte* at = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, at, left);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing without an error is reported as a full disk, which also keeps the
    // loop from spinning.
    if (n <= 0) {
      error = Reason("cannot be written", n < 0 ? errno : ENOSPC);
      return false;
    }
    // write() may take only part: if 6 of 10 bytes go through, the next turn starts at the seventh
    // with 4 left.
    at += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool SafeFile::Put(std::string_view text, std::string& error) {
  return Put(std::as_bytes(std::span<const char>(text.data(), text.size())), error);
}

bool SafeFile::Commit(std::string& error) {
  if (fd_ < 0) {
    error = "is closed";
    return false;
  }
  // On the disk before it takes the name: a power cut never leaves an empty file under it.
  const bool synced = ::fsync(fd_) == 0;
  // Saved at once, because the close() below may overwrite errno.
  const int syncError = errno;
  const bool closed = ::close(fd_) == 0;
  const int closeError = errno;
  // Reset before any return: otherwise the destructor's Discard would close the descriptor number
  // a second time, by when it may belong to another file.
  fd_ = -1;
  if (!synced || !closed) {
    error = Reason("cannot be written", !synced ? syncError : closeError);
    if (!target_.empty()) ::unlink(temporary_.c_str());
    return false;
  }
  if (target_.empty()) return true;
  // rename() replaces a link at the path itself, never what it points at.
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = Reason("cannot be replaced", errno);
    ::unlink(temporary_.c_str());
    return false;
  }
  return true;
}

bool SafeFile::Write(const std::filesystem::path& path, std::span<const std::byte> bytes, std::string& error,
                     Access access) {
  std::optional<SafeFile> file = Create(path, error, access);
  // Stops at the first failure, leaving its reason in error. If Put fails, the temporary file goes
  // when file is destroyed on return.
  return file && file->Put(bytes, error) && file->Commit(error);
}

bool SafeFile::Write(const std::filesystem::path& path, std::span<const unsigned char> bytes, std::string& error,
                     Access access) {
  return Write(path, std::as_bytes(bytes), error, access);
}

}  // namespace ws
