/*
 * Streams a growing text buffer to disk and names the file only at the end. Open picks an unnamed
 * O_TMPFILE descriptor or a SafeFile, and Flush and Finish branch on which one is held. The first
 * failure sets failed_, after which Flush refuses and Wrote discards what was appended.
 */
#include "app/RecordingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/Log.h"

namespace ws {
namespace {

constexpr size_t kBlockBytes = 1u << 20;

}  // namespace

// Finish sets unnamed_ to -1 once it has closed the descriptor, so it is not closed twice.
RecordingFile::~RecordingFile() {
  if (unnamed_ >= 0) ::close(unnamed_);
}

bool RecordingFile::Open(const std::string& path, Keep keep) {
  path_ = path;
  std::string error;
  if (keep == Keep::IfFinished) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    unnamed_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed_ < 0) error = std::strerror(errno);
  }
  // A file system without unnamed files: a temporary one beside `path`, removed unless finished.
  if (unnamed_ < 0) named_ = SafeFile::Create(path, error, SafeFile::Access::OwnerOnly);
  if (unnamed_ < 0 && !named_) {
    log::error("recording: cannot create {}: {}", path, error);
    failed_ = true;
    return false;
  }
  // The spare 4096 bytes hold the line that crosses the block size, so the string need not grow
  // before Wrote flushes it.
  buffer_.reserve(kBlockBytes + 4096);
  return true;
}

bool RecordingFile::Flush() {
  if (failed_) return false;
  std::string error;
  bool ok = true;
  if (named_) {
    ok = named_->Put(buffer_, error);
  } else {
    // write may take fewer bytes than asked, so the loop goes on from `done`. A result of 0 sets
    // no errno and is reported as a full disk.
    for (size_t done = 0; ok && done < buffer_.size();) {
      const ssize_t n = ::write(unnamed_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<size_t>(n);
      else error = std::strerror(n < 0 ? errno : ENOSPC);
    }
  }
  buffer_.clear();
  if (!ok) {
    log::error("recording: cannot write {}: {}; the rest of the run is not recorded", path_, error);
    failed_ = true;
  }
  return ok;
}

void RecordingFile::Wrote() {
  if (failed_) buffer_.clear();
  if (buffer_.size() >= kBlockBytes) Flush();
}

bool RecordingFile::Finish() {
  if (!Flush()) return false;
  std::string error;
  bool placed = false;
  if (named_) {
    placed = named_->Commit(error);
    named_.reset();
  } else {
    // The unnamed file takes its name: a link or file already there is replaced, never followed.
    const std::string aside = path_ + "." + std::to_string(::getpid()) + ".link";
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed_);
    placed = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, aside.c_str(), AT_SYMLINK_FOLLOW) == 0 &&
             std::rename(aside.c_str(), path_.c_str()) == 0;
    if (!placed) {
      // errno is read before unlink, which may overwrite it.
      error = std::strerror(errno);
      ::unlink(aside.c_str());
    }
    ::close(unnamed_);
    unnamed_ = -1;
  }
  if (!placed) log::error("recording: cannot write {}: {}", path_, error);
  return placed;
}

}  // namespace ws
