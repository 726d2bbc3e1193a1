#pragma once
// The app's per-user data folder and whole-file access inside it.
#include <optional>
#include <string>
#include <vector>

namespace ws {

class DataFolder {
 public:
  // $XDG_DATA_HOME/woodshop, else ~/.local/share/woodshop, else ./woodshop-data.
  static std::string DefaultPath();
  // Creates the folder (and parents); false with a log line when it cannot.
  static bool Ensure(const std::string& path);
  // Whole-file read; nullopt (with a log line) when missing, unreadable or
  // larger than `maxBytes`.
  static std::optional<std::vector<unsigned char>> ReadFile(const std::string& path, size_t maxBytes);
  // Whole-file write through SafeFile (a new temporary file, then a rename),
  // so a crash never leaves half a file and no link is followed; false with a log line.
  static bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
};

}  // namespace ws
