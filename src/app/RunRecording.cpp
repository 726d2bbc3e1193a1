#include "app/RunRecording.h"

#include <fstream>

#include "engine/Log.h"
#include "engine/SafeFile.h"
#include "util/JsonNesting.h"

namespace ws {

bool RunRecording::Write(const std::string& path) const {
  std::string error;
  std::optional<SafeFile> out = SafeFile::Create(path, error);
  bool ok = out && out->Put(header.dump() + '\n', error);
  for (size_t i = 0; ok && i < entries.size(); ++i) ok = out->Put(entries[i].dump() + '\n', error);
  ok = ok && out->Put(nlohmann::ordered_json{{"end", end}}.dump() + '\n', error) && out->Commit(error);
  if (!ok) log::error("recording: cannot write {}: {}", path, error);
  return ok;
}

bool RunRecording::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read recording " + path;
    return false;
  }
  std::string line;
  size_t number = 0;
  bool ended = false;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    // Lines hold flat objects; a deep one is no recording of ours.
    const auto j = JsonNestsDeeperThan(line, 16) ? nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded)
                                                 : nlohmann::ordered_json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object() || j.empty()) {
      error = path + ":" + std::to_string(number) + ": not a JSON object";
      return false;
    }
    if (number == 1) {
      if (j.value("woodshopRecording", 0) != kVersion) {
        error = path + " is not a woodshop recording of version " + std::to_string(kVersion);
        return false;
      }
      header = j;
    } else if (j.contains("end")) {
      end = j["end"];
      ended = true;
    } else {
      entries.push_back(j);
    }
  }
  if (header.is_null()) {
    error = path + " is empty";
    return false;
  }
  if (!ended) {
    error = path + " has no end line (the recording was cut short)";
    return false;
  }
  return true;
}

}  // namespace ws
