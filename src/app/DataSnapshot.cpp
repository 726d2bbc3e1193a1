/*
 * Copies a data folder's starting state into one JSON object and builds a folder from such an
 * object again. Capture reads settings rows into type-tagged values and the accepted files into
 * hex text, skipping with a warning a file it cannot read. Restore goes the other way but stops at
 * the first entry it cannot accept. Both use the same file name test and the same hex form, so a
 * change to either must suit both directions.
 */
#include "app/DataSnapshot.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "engine/BoundedFile.h"
#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "platform/DataFolder.h"
#include "platform/SqliteStoredSettings.h"
#include "services/AdsSettings.h"

namespace ws {
namespace {

// The files of a data folder the game reads; the analytics log is only ever appended to.
bool IsReadByTheGame(const std::string& name) {
  // Capture picks files by this test and Restore refuses names that fail it: woodturning_a.png
  // passes, woodturning_a.png.tmp does not.
  return (name.starts_with("woodturning_") && name.ends_with(".png")) || name == "ads_settings.json";
}

std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // Plain char may be signed, and a byte such as 0xab would then give a negative index. As
    // unsigned, 0xab gives digits 10 and 11, written "ab".
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 0xf];
  }
  return out;
}

// Takes only the lower-case digits ToHex writes: "4f" becomes 4 * 16 + 15 = 79. Empty text is
// valid and gives no bytes. After false, `out` may hold old or partial bytes and must not be used.
bool FromHex(const std::string& text, std::vector<unsigned char>& out) {
  if (text.size() % 2 != 0) return false;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return true;
}

}  // namespace

nlohmann::ordered_json DataSnapshot::Capture(const std::string& dir) {
  nlohmann::ordered_json snapshot{{"settings", nlohmann::ordered_json::object()},
                                  {"files", nlohmann::ordered_json::object()}};
  std::error_code ec;
  // Only the folder's own regular files are copied: a link planted there
  // would carry a file from elsewhere into a recording that may be passed on.
  auto regular = [&](const std::string& name) {
    // symlink_status looks at the link itself, where status would follow it and report the target.
    // A missing name is skipped without a warning.
    const auto st = std::filesystem::symlink_status(dir + "/" + name, ec);
    if (std::filesystem::is_regular_file(st)) return true;
    if (std::filesystem::exists(st)) log::warn("recording: {}/{} is not a regular file; not copied", dir, name);
    return false;
  };
  if (regular(SqliteStoredSettings::kFileName)) {
    if (auto settings = SqliteStoredSettings::Open(dir + "/" + SqliteStoredSettings::kFileName)) {
      for (const auto& [key, value] : settings->values()) {
        if (const auto* i = std::get_if<int32_t>(&value))
          snapshot["settings"][key] = {{"int", *i}};
        else if (const auto* f = std::get_if<float>(&value))
          snapshot["settings"][key] = {{"float", *f}};
        else
          snapshot["settings"][key] = {{"text", std::get<std::string>(value)}};
      }
    }
  }
  std::vector<std::string> names;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (IsReadByTheGame(entry.path().filename().string())) names.push_back(entry.path().filename().string());
  // Directory order is unspecified and ordered_json keeps insertion order, so sorting gives the
  // files the same order on every machine.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!regular(name)) continue;
    // Each as far as the game itself reads it.
    const size_t limit = name == "ads_settings.json" ? AdsSettings::kMaxFileBytes : PngLimits{}.maxFileBytes;
    std::string error;
    if (const auto bytes = BoundedFile::Read(dir + "/" + name, limit, error, BoundedFile::Links::Refuse))
      snapshot["files"][name] = ToHex(*bytes);
    else
      log::warn("recording: {}/{} {}; not copied", dir, name, error);
  }
  return snapshot;
}

bool DataSnapshot::Restore(const nlohmann::ordered_json& snapshot, const std::string& dir, std::string& error) {
  const std::string db = dir + "/" + SqliteStoredSettings::kFileName;
  std::error_code ec;
  if (std::filesystem::exists(db, ec)) {
    error = dir + " already holds a game; a replay starts in an empty folder";
    return false;
  }
  // is_object comes first because value() throws on anything else. A missing part becomes null and
  // is refused too, before any folder is created.
  if (!snapshot.is_object() || !snapshot.value("settings", nlohmann::ordered_json()).is_object() ||
      !snapshot.value("files", nlohmann::ordered_json()).is_object()) {
    error = "the recording's data folder is not {\"settings\": {...}, \"files\": {...}}";
    return false;
  }
  if (!DataFolder::Ensure(dir)) {
    error = "cannot create " + dir;
    return false;
  }
  for (const auto& [name, hex] : snapshot["files"].items()) {
    std::vector<unsigned char> bytes;
    // The name becomes a path: only the names the game itself reads are taken.
    if (!IsReadByTheGame(name) || name.find('/') != std::string::npos || !hex.is_string() ||
        !FromHex(hex.get<std::string>(), bytes)) {
      error = "the recording's file '" + name + "' is refused";
      return false;
    }
    if (!DataFolder::WriteFile(dir + "/" + name, bytes)) {
      error = "cannot write " + dir + "/" + name;
      return false;
    }
  }
  // Opened only after every file is written: a refused file leaves no database behind, so the same
  // folder still passes the check at the top.
  auto settings = SqliteStoredSettings::Open(db);
  if (!settings) {
    error = "cannot create " + db;
    return false;
  }
  for (const auto& [key, row] : snapshot["settings"].items()) {
    // The tag chooses the setter, not the number's form: {"float": 1} is stored as a float, while
    // {"int": 1.5} matches no branch and ends the restore.
    if (row.is_object() && row.contains("int") && row["int"].is_number_integer())
      settings->SetInt(key, row["int"].get<int32_t>());
    else if (row.is_object() && row.contains("float") && row["float"].is_number())
      settings->SetFloat(key, row["float"].get<float>());
    else if (row.is_object() && row.contains("text") && row["text"].is_string())
      settings->SetString(key, row["text"].get<std::string>());
    else {
      error = "the recording's setting '" + key + "' is not {\"int\"|\"float\"|\"text\": value}";
      return false;
    }
  }
  settings->Save();
  return true;
}

}  // namespace ws
