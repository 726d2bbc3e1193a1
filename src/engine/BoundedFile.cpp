#include "engine/BoundedFile.h"

#include <fmt/format.h>

#include <fstream>

namespace ws {

std::optional<std::string> BoundedFile::Read(const std::filesystem::path& path, size_t maxBytes, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "is a folder";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  std::string bytes;
  char chunk[64 * 1024];
  while (in) {
    in.read(chunk, sizeof chunk);
    const auto got = static_cast<size_t>(in.gcount());
    if (got > maxBytes - bytes.size()) {
      error = fmt::format("is larger than {} bytes", maxBytes);
      return std::nullopt;
    }
    bytes.append(chunk, got);
  }
  if (in.bad()) {
    error = "cannot be read";
    return std::nullopt;
  }
  return bytes;
}

bool BoundedFile::Missing(const std::filesystem::path& path) {
  std::error_code ec;
  return !std::filesystem::exists(path, ec);
}

}  // namespace ws
