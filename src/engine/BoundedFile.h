#pragma once
// Reads a whole file from outside the program (scripts, settings, data
// assets) with a size limit, so a huge file is refused after at most
// `maxBytes` + 1 bytes instead of filling memory. The size is measured while
// reading, never trusted from the file system. Only a regular file is read
// (or a link to one): a pipe, a socket or a device (/dev/zero) is refused at
// once, without waiting for a writer that may never come.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace ws {

class BoundedFile {
 public:
  // Refuse: a link at the path itself is refused too, never followed (what
  // is copied out of a folder the user can plant links in).
  enum class Links { Follow, Refuse };

  // The file's bytes, or nullopt with the reason in `error` ("cannot be
  // read", "is a folder", "is not a regular file", "is a link", "is larger
  // than N bytes"); logs nothing, so the caller's one line can say what was
  // refused.
  static std::optional<std::string> Read(const std::filesystem::path& path, size_t maxBytes, std::string& error,
                                         Links links = Links::Follow);
  // True when Read() failed because the file does not exist.
  static bool Missing(const std::filesystem::path& path);
};

}  // namespace ws
