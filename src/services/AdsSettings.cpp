/*
 * Reads the advert settings from a JSON file, field by field over the built-in defaults. A problem
 * with one field costs only that field, while a missing, unreadable or non-object file yields the
 * defaults as a whole, so callers of LoadOrDefault have no failure to handle.
 */
#include "services/AdsSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/BoundedFile.h"
#include "engine/Log.h"

namespace ws {
namespace {

void ReadText(const nlohmann::json& root, const char* key, std::string& out) {
  const auto it = root.find(key);
  if (it == root.end()) return;
  if (it->is_string())
    out = it->get<std::string>();
  else
    log::warn("ads settings: '{}' is not text; default kept", key);
}

void ReadIds(const nlohmann::json& root, const char* key, std::vector<std::string>& out) {
  const auto it = root.find(key);
  if (it == root.end()) return;
  std::vector<std::string> ids;
  if (it->is_string()) {
    ids.push_back(it->get<std::string>());
  } else if (it->is_array()) {
    // Entries that are not text are skipped without a log line: ["a", 5, "b"] gives a and b. The
    // order is kept, as it decides which id is tried first.
    for (const auto& id : *it)
      if (id.is_string()) ids.push_back(id.get<std::string>());
  }
  // An empty result never replaces the default, so a list that starts with an id keeps at least
  // one.
  if (ids.empty()) {
    log::warn("ads settings: '{}' holds no ids; default kept", key);
    return;
  }
  out = std::move(ids);
}

}  // namespace

std::optional<AdsSettings> AdsSettings::FromJson(std::string_view text) {
  // With exceptions off, malformed text yields a discarded value, which the next test turns into
  // nullopt.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    log::warn("ads settings: not a JSON object");
    return std::nullopt;
  }
  AdsSettings s;
  ReadText(root, "sdkKey", s.sdkKey);
  ReadText(root, "interstitialAdUnitId", s.interstitialAdUnitId);
  ReadText(root, "rewardedAdUnitId", s.rewardedAdUnitId);
  ReadText(root, "appOpenAdUnitId", s.appOpenAdUnitId);
  ReadIds(root, "adaptiveBannerAdUnitIds", s.adaptiveBannerAdUnitIds);
  ReadIds(root, "collapsibleBannerAdUnitIds", s.collapsibleBannerAdUnitIds);
  ReadText(root, "privacyPolicyUrl", s.privacyPolicyUrl);
  return s;
}

AdsSettings AdsSettings::LoadOrDefault(const std::filesystem::path& file) {
  if (BoundedFile::Missing(file)) {
    log::info("ads settings: no file at {}; defaults used", file.string());
    return {};
  }
  std::string error;
  const auto text = BoundedFile::Read(file, kMaxFileBytes, error);
  if (!text) {
    log::warn("ads settings: {} {}; defaults used", file.string(), error);
    return {};
  }
  if (auto s = FromJson(*text)) return *s;
  log::warn("ads settings: {} could not be read; defaults used", file.string());
  return {};
}

}  // namespace ws
