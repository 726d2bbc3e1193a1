#pragma once
// The one way the game writes files. A file is never written in place: its
// bytes go to a temporary file created new beside it ("<path>.<pid>.tmp",
// opened with O_CREAT|O_EXCL|O_NOFOLLOW, so an existing name or a link
// planted there is never opened), which is flushed to the disk and renamed
// over `path` only when complete; a crash leaves the old file or the new one.
// An append opens only a regular file, never through a link, and never
// blocks on a pipe. Nothing here logs: the caller's one line says what failed.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <string>

namespace ws {

class SafeFile {
 public:
  // Who may read a new file: everyone the umask lets, or its owner only.
  enum class Access { Shared, OwnerOnly };

  // Writes `bytes` as the whole of `path`; false with the reason in `error`
  // (the temporary file is then removed and `path` is as it was).
  static bool Write(const std::filesystem::path& path, std::span<const std::byte> bytes, std::string& error,
                    Access access = Access::Shared);
  static bool Write(const std::filesystem::path& path, std::span<const unsigned char> bytes, std::string& error,
                    Access access = Access::Shared);

  // A new file for `path`, written piece by piece; it replaces `path` at Commit() and never
  // before. Destroyed uncommitted, its temporary file is removed.
  static std::optional<SafeFile> Create(const std::filesystem::path& path, std::string& error,
                                        Access access = Access::Shared);
  // The regular file `path` (created when missing) opened to append to; refused when it is a
  // link, a folder, a pipe or a device.
  static std::optional<SafeFile> Append(const std::filesystem::path& path, std::string& error);

  SafeFile(SafeFile&& other) noexcept;
  SafeFile& operator=(SafeFile&& other) noexcept;
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;
  ~SafeFile();

  // Writes all of `bytes`; false with the reason in `error` (the file stays open).
  bool Put(std::span<const std::byte> bytes, std::string& error);
  bool Put(std::string_view text, std::string& error);
  // A created file: flushed, closed and renamed over its path. An appended one: flushed and
  // closed. False with the reason in `error`; the file is closed either way.
  bool Commit(std::string& error);

  // The name the bytes go to until Commit() (the path itself for an append).
  const std::string& temporaryPath() const { return temporary_; }

 private:
  SafeFile(int fd, std::string temporary, std::string target);
  void Discard();

  int fd_ = -1;
  std::string temporary_;
  // Empty for an append.
  std::string target_;
};

}  // namespace ws
