// Settings that come from outside the program: advert settings, remote
// configuration values and scenario scripts.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Corpus.h"
#include "FuzzRunner.h"
#include "HostileJson.h"
#include "app/ScenarioRunner.h"
#include "engine/Clock.h"
#include "engine/MemoryStoredSettings.h"
#include "services/AdsSettings.h"
#include "services/LocalRemoteConfigBackend.h"
#include "services/RemoteConfigController.h"

namespace ws::fuzz {
namespace {

// A scratch file for the decoders that only read files.
class TempFile {
 public:
  // The process id in the name keeps test processes that run at the same time from sharing a file.
  // Nothing is created on disk until Write is called.
  explicit TempFile(const char* name)
      : path_(std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()))) {}
  // The error_code form of remove reports trouble without throwing, which matters in a destructor.
  // A file that was never written is no error.
  ~TempFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  // Each call replaces the previous input. Passing the length keeps zero bytes inside the text,
  // and the temporary stream closes at the end of the statement, so the file is complete before a
  // decoder opens it.
  void Write(const std::string& text) const {
    std::ofstream(path_, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Refused input passes; only settings that were accepted are checked.
std::string CheckAdsSettings(const std::string& input) {
  const auto s = AdsSettings::FromJson(input);
  if (!s) return {};
  // The banner rotation picks from these lists; an empty one would leave it nothing.
  if (s->adaptiveBannerAdUnitIds.empty() || s->collapsibleBannerAdUnitIds.empty()) return "an empty banner id list";
  return {};
}

// The remote configuration values are static and outlive a test, so they are reset both before and
// after each one. The fixture also owns the store, clock and file that CheckRemoteConfig works
// with.
class SettingsFuzz : public QuietLogTest {
 protected:
  void SetUp() override {
    QuietLogTest::SetUp();
    StoredSettings::SetCurrent(&settings);
    RemoteConfigController::ResetToDefaults();
  }
  void TearDown() override {
    RemoteConfigController::ResetToDefaults();
    StoredSettings::SetCurrent(nullptr);
    QuietLogTest::TearDown();
  }

  // One fetch of `input` as the remote file, taken over the way the game takes it.
  std::string CheckRemoteConfig(const std::string& input) {
    file.Write(input);
    // Without this reset, values taken from the previous input would become the defaults handed to
    // the backend below.
    RemoteConfigController::ResetToDefaults();
    auto backend = std::make_unique<LocalRemoteConfigBackend>(file.path(), clock);
    backend->SetDefaults(RemoteConfigController::CurrentValues());
    // Starting from Canceled means a callback that never runs is not mistaken for a completed
    // fetch. The callback writes to this local variable, and the result is read right after
    // FetchAsync, so the backend has to call it before returning.
    RemoteFetchTaskOutcome outcome = RemoteFetchTaskOutcome::Canceled;
    backend->FetchAsync(0, [&](RemoteFetchTaskOutcome o) { outcome = o; });
    const bool success = backend->Info().lastFetchStatus == LastFetchStatus::Success;
    // The returned text is empty both for a failed fetch and for a sound one, so the suite test
    // needs this flag to tell them apart.
    fetched = success;
    if (success != (outcome == RemoteFetchTaskOutcome::Completed)) return "the outcome and the status disagree";
    if (!success) return {};
    backend->ActivateFetched();
    // The controller takes ownership of the backend, so activation has to come before this line;
    // the pointer is empty afterwards.
    RemoteConfigController controller(std::move(backend));
    controller.RefrectProperties();
    // The static values are read after RefrectProperties, where the game would find them. The test
    // turns down NaN as well as both infinities.
    for (float v : {RemoteConfigController::interstitialAd_Interval, RemoteConfigController::interstitialAdRewarded_Interval,
                    RemoteConfigController::collapsibleBannerAd_Interval})
      if (!std::isfinite(v)) return "an advert interval that is not finite";
    return {};
  }

  MemoryStoredSettings settings;
  ManualClock clock{DateTime::FromCivil(2026, 5, 1, 10, 0, 0)};
  TempFile file{"ws_fuzz_remote_config"};
  bool fetched = false;  // whether the last CheckRemoteConfig took its file
};

TEST_F(SettingsFuzz, AdsSettingsReadSoundOrRefused) {
  // The collapsible ids are given as a single string and the adaptive ones as an array, so both
  // shapes get mutated.
  const std::string full = R"({"sdkKey":"k-123","interstitialAdUnitId":"i1","rewardedAdUnitId":"r1","appOpenAdUnitId":"o1",)"
                           R"("adaptiveBannerAdUnitIds":["b1","b2","b3"],"collapsibleBannerAdUnitIds":"c1",)"
                           R"("privacyPolicyUrl":"https://example.com/privacy"})";
  Mutator mutator({full, "{}", R"({"adaptiveBannerAdUnitIds":[1,"b",null]})"}, InputKind::Json);
  FuzzRunner::RunCases("AdsSettings::FromJson", HostileJson(), CheckAdsSettings);
  FuzzRunner::Run("AdsSettings::FromJson", mutator, 1000, 0x5EED0601, CheckAdsSettings);

  TempFile adsFile("ws_fuzz_ads_settings");
  FuzzRunner::Run("AdsSettings::LoadOrDefault", mutator, 100, 0x5EED0602, [&](const std::string& input) -> std::string {
    adsFile.Write(input);
    // Unlike FromJson, this call has no way to refuse: even for unreadable text the settings it
    // returns must have an id in both lists.
    const AdsSettings s = AdsSettings::LoadOrDefault(adsFile.path());
    return s.adaptiveBannerAdUnitIds.empty() || s.collapsibleBannerAdUnitIds.empty() ? "an empty banner id list" : "";
  });
}

TEST_F(SettingsFuzz, RemoteConfigValuesFetchSoundOrFail) {
  nlohmann::json all = nlohmann::json::object();
  // The values are a variant, so visit stores each under its key with its own JSON type. The seed
  // thus follows the current set of keys.
  for (const auto& [key, value] : RemoteConfigController::CurrentValues())
    std::visit([&, &key = key](const auto& v) { all[key] = v; }, value);
  all["interstitialAd_Interval"] = 30.5;
  // A list with awkward entries: a leading space, a plus sign, a letter, a number one above the
  // largest signed 32-bit value, and a negative one.
  all["showRateLevelData"] = "3| 6|+10|x|2147483648|-4";
  all["someNewKey"] = {{"nested", true}};
  Mutator mutator({all.dump(), all.dump(2), R"({"minLevelShowAd":3.5,"interstitialAd_Interval":"12"})"}, InputKind::Json);
  auto check = [this](const std::string& input) { return CheckRemoteConfig(input); };
  FuzzRunner::RunCases("LocalRemoteConfigBackend", HostileJson(), check);
  // Beyond float range the interval became infinite (or undefined): the one in force stays.
  for (const char* text : {R"({"interstitialAd_Interval":1e400})", R"({"interstitialAd_Interval":-1e39})"}) {
    // 1e400 is too large even for a double, while -1e39 fits a double but not a float, whose limit
    // is about 3.4e38. CheckRemoteConfig resets first, so the value in force is the default, 25.
    EXPECT_EQ(check(text), "") << text;
    EXPECT_EQ(RemoteConfigController::interstitialAd_Interval, 25.0f) << text;
  }
  FuzzRunner::Run("LocalRemoteConfigBackend", mutator, 800, 0x5EED0701, check);
}

TEST_F(SettingsFuzz, RemoteConfigSuiteFilesFetchOrFailWithOneLine) {
  ReadJsonSuite("LocalRemoteConfigBackend", 1, [this](const std::string& input) {
    // This must be a statement of its own. Members of Reading are initialised in order, so a call
    // placed inside .unsound would run after .refused had read the flag of the previous file.
    std::string why = CheckRemoteConfig(input);
    return Reading{.refused = !fetched, .unsound = std::move(why)};
  });
}

std::string CheckScript(const std::string& input) {
  ScenarioRunner runner;
  std::string error;
  if (!runner.LoadText(input, error)) return error.empty() ? "refused without a reason" : "";
  // Both ends are allowed, and the third seed below sits on them with 64 by 8192. A script that
  // names no screen is held to the range too, so the default size must lie within it.
  if (runner.screenWidth() < 64 || runner.screenWidth() > 8192 || runner.screenHeight() < 64 || runner.screenHeight() > 8192)
    return "a screen size out of range was taken";
  return {};
}

class ScenarioScriptFuzz : public QuietLogTest {};

TEST_F(ScenarioScriptFuzz, ScriptsLoadOrAreRefusedWithAReason) {
  const std::vector<std::string> seeds = {
      R"({"screen":[540,1170],"steps":[{"wait":0.5},{"frames":3},{"tap":[0.5,0.8]},)"
      R"({"drag":{"from":[0.2,0.5],"to":[0.8,0.5],"seconds":0.4}},{"hold":{"at":[0.5,0.5],"seconds":1}},)"
      R"({"down":[0.1,0.1]},{"move":{"to":[0.3,0.3]}},{"up":true},{"press":"ButtonPlay"},)"
      R"({"until":{"path":"userData.money","atLeast":10,"timeout":5}},{"expect":{"path":"level.name","equals":"turning"}},)"
      R"({"expect":{"path":"userData.unlockedLogIds","contains":"log_pine"}},{"dump":"after"},{"screenshot":"a.png"},{"quit":true}]})",
      R"({"steps":[]})",
      R"({"screen":[64,8192],"steps":[{"expect":{"path":"a.0.b","not":null,"atMost":3}}]})"};
  Mutator mutator(seeds, InputKind::Json);
  FuzzRunner::RunCases("ScenarioRunner::LoadText", HostileJson(), CheckScript);
  // Sizes past 32 bits were cut to their low bits and taken (4294967360 as 64).
  ScenarioRunner runner;
  std::string error;
  // These are 2^32 + 64 and 2^32 + 100. Cut to 32 bits they become 64 and 100, both within range,
  // so the range has to be tested before the numbers are narrowed.
  EXPECT_FALSE(runner.LoadText(R"({"screen":[4294967360,4294967396],"steps":[]})", error));
  EXPECT_FALSE(runner.LoadText(R"({"screen":[18446744073709551615,100],"steps":[]})", error));
  FuzzRunner::Run("ScenarioRunner::LoadText", mutator, 1500, 0x5EED0801, CheckScript);
}

TEST_F(ScenarioScriptFuzz, SuiteFilesLoadOrAreRefusedWithAReason) {
  ReadJsonSuite("ScenarioRunner::LoadText", 0, [](const std::string& input) {
    ScenarioRunner runner;
    std::string error;
    // The text is loaded twice, here for the verdict and again in CheckScript with a runner of its
    // own, so neither load sees state left by the other.
    return Reading{.refused = !runner.LoadText(input, error), .unsound = CheckScript(input)};
  });
}

}  // namespace
}  // namespace ws::fuzz
