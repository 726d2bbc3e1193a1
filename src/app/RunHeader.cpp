/*
 * Turns the start options of a run into a recording's JSON header and back. Resolve goes first and
 * fills in what would differ between machines; For then stores those values with the option files'
 * texts and a snapshot of the data folder. ToOptions checks a header and rebuilds the options,
 * with the file paths pointing at copies it writes into the replay's folder.
 */
#include "app/RunHeader.h"

#include "app/DataSnapshot.h"
#include "app/RunRecording.h"
#include "content/GameModes.h"
#include "engine/BoundedFile.h"
#include "engine/Log.h"
#include "platform/DataFolder.h"
#include "platform/SystemClock.h"
#include "services/LocalRemoteConfigBackend.h"
#include "services/ProcessState.h"
#include "woodturning/TargetLibrary.h"

namespace ws {
namespace {

// The text of the file an option names, read as far as the run reads it;
// null when there is none (the run then reads none either) or it is refused.
nlohmann::ordered_json FileText(const std::string& path, size_t maxBytes, const char* option) {
  if (path.empty() || BoundedFile::Missing(path)) return nullptr;
  std::string error;
  auto text = BoundedFile::Read(path, maxBytes, error);
  if (!text) {
    log::warn("recording: {} {} {}; recorded as absent", option, path, error);
    return nullptr;
  }
  return std::move(*text);
}

// Null means the run had no such file: that succeeds and leaves `out` alone, so the option stays
// empty. Any other value that is not a string fails.
bool WriteText(const nlohmann::ordered_json& text, const std::string& path, std::string& out) {
  if (text.is_null()) return true;
  if (!text.is_string()) return false;
  const std::string s = text.get<std::string>();
  if (!DataFolder::WriteFile(path, std::vector<unsigned char>(s.begin(), s.end()))) return false;
  out = path;
  return true;
}

}  // namespace

void RunHeader::Resolve(AppOptions& o) {
  // A built-in player without a folder plays in a fresh temporary one.
  if (o.dataDir.empty() && o.autoplay.empty()) o.dataDir = DataFolder::DefaultPath();
  // The clock counts whole seconds; the header holds exactly what the run starts at.
  if (!o.now) o.now = DateTime::ParseInvariant(SystemClock::LocalNow().ToInvariantString());
  if (!o.seed) o.seed = ProcessState::kDefaultSeed;
}

nlohmann::ordered_json RunHeader::For(const AppOptions& o, int screenWidth, int screenHeight) {
  nlohmann::ordered_json h;
  h["woodshopRecording"] = RunRecording::kVersion;
  h["kind"] = o.autoplay.empty() ? "game" : "autoplay";
  h["seed"] = o.seed.value_or(ProcessState::kDefaultSeed);
  h["now"] = o.now ? o.now->ToInvariantString() : "";
  // Two numbers in braces become a JSON array, width first: 1080 and 1920 give [1080,1920], which
  // ToOptions reads by index.
  h["screen"] = {screenWidth, screenHeight};
  h["play"] = o.play;
  h["autoplay"] = o.autoplay;
  h["levels"] = o.levels;
  h["ads"] = o.ads;
  h["analyticsUnavailable"] = o.analyticsUnavailable;
  h["target"] = FileText(o.targetPath, TargetLibrary::kMaxFileBytes, "--target");
  h["remoteConfig"] = FileText(o.remoteConfigPath, LocalRemoteConfigBackend::kMaxFileBytes, "--remote-config");
  // null: a built-in player's fresh temporary folder.
  h["data"] = o.dataDir.empty() ? nlohmann::ordered_json(nullptr) : DataSnapshot::Capture(o.dataDir);
  return h;
}

bool RunHeader::ToOptions(const nlohmann::ordered_json& h, const std::string& dataDir, AppOptions& o,
                          std::string& error) {
  // A missing key or one of another type reads as "". For the play and autoplay modes that means
  // not set, while an empty advert setting is refused below.
  auto text = [&](const char* key) { return h.contains(key) && h[key].is_string() ? h[key].get<std::string>() : ""; };
  const auto now = DateTime::ParseInvariant(text("now"));
  // The types are checked before any get, which would throw on a wrong one. The parser holds 7 as
  // unsigned but -7 as signed, so a negative seed is refused, not wrapped.
  if (!h.contains("seed") || !h["seed"].is_number_unsigned() || !now || !h.contains("screen") ||
      !h["screen"].is_array() || h["screen"].size() != 2 || !h["screen"][0].is_number_integer() ||
      !h["screen"][1].is_number_integer() || !h.contains("levels") || !h["levels"].is_number_integer()) {
    error = "the recording's header lacks its seed, clock, screen or levels";
    return false;
  }
  o.seed = h["seed"].get<uint64_t>();
  o.now = now;
  // Sizes out of range are clamped, not refused: a width of 20 becomes 64 and one of 10000 becomes
  // 8192. The level count below is treated likewise, so 0 becomes 1.
  o.windowWidth = std::clamp(h["screen"][0].get<int>(), 64, 8192);
  o.windowHeight = std::clamp(h["screen"][1].get<int>(), 64, 8192);
  o.play = text("play");
  o.autoplay = text("autoplay");
  o.levels = std::clamp(h["levels"].get<int>(), 1, 100000);
  o.ads = text("ads");
  o.analyticsUnavailable = h.value("analyticsUnavailable", false);
  if ((!o.play.empty() && !GameModes::Find(o.play)) || (!o.autoplay.empty() && !GameModes::Find(o.autoplay)) ||
      (o.ads != "normal" && o.ads != "none" && o.ads != "offline" && o.ads != "failing")) {
    error = "the recording names a mode or an advert setting this build does not know";
    return false;
  }
  o.dataDir = dataDir;
  // The script and frame count of the given options are dropped. The two file paths must be
  // cleared before WriteText runs, since it sets them only when the recording holds a text.
  o.scriptPath.clear();
  o.frames.reset();
  o.targetPath.clear();
  o.remoteConfigPath.clear();
  // The folder has to exist before the files go into it, and the first step that fails skips the
  // rest.
  if (!DataFolder::Ensure(dataDir) ||
      !WriteText(h.value("target", nlohmann::ordered_json()), dataDir + "/replay-target.json", o.targetPath) ||
      !WriteText(h.value("remoteConfig", nlohmann::ordered_json()), dataDir + "/replay-remote-config.json",
                 o.remoteConfigPath)) {
    error = "cannot write the recording's target or remote values into " + dataDir;
    return false;
  }
  return true;
}

}  // namespace ws
