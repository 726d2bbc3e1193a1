/*
 * Finds and creates the data folder, and reads and writes whole files for callers that pass full
 * paths. The bounded read and the replacing write are left to BoundedFile and SafeFile; this layer
 * turns their error text into log lines and a plain failure value.
 */
#include "platform/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/BoundedFile.h"
#include "engine/Log.h"
#include "engine/SafeFile.h"

namespace ws {

std::string DataFolder::DefaultPath() {
  // A variable that is set but empty counts as unset, so the path never starts at "/woodshop" by
  // accident.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/woodshop";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/woodshop";
  return "woodshop-data";
}

bool DataFolder::Ensure(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // An existing folder is no error here.
  if (ec || !std::filesystem::is_directory(path)) {
    log::error("Data folder {} cannot be created: {}", path, ec ? ec.message() : "not a directory");
    return false;
  }
  return true;
}

std::optional<std::vector<unsigned char>> DataFolder::ReadFile(const std::string& path, size_t maxBytes) {
  std::string error;
  const auto bytes = BoundedFile::Read(path, maxBytes, error);
  if (!bytes) {
    log::warn("{} {}", path, error);
    return std::nullopt;
  }
  return std::vector<unsigned char>(bytes->begin(), bytes->end());
}

bool DataFolder::WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::string error;
  if (!SafeFile::Write(path, bytes, error)) {
    log::error("Cannot write {}: {}", path, error);
    return false;
  }
  return true;
}

}  // namespace ws
