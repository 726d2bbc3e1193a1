#pragma once
// The shipped board levels of a mode folder, in name order.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace ws::test {

inline std::vector<std::filesystem::path> ShippedLevels(const std::string& mode) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(WOODSHOP_ASSETS_DIR) + "/levels/" + mode))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace ws::test
