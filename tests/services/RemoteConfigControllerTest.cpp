/*
 * Checks how remote values reach the static fields of the controller: built-in values first, then
 * those cached in the stored settings, then those fetched. Most tests write a JSON file that plays
 * the service, call Make and Initialize, and run one frame so that the completion arrives. An
 * absent file stands for a launch without network. A scripted backend covers fetch outcomes that a
 * file can't produce. The values are static, so tests that need a new run call Restart, which
 * keeps the stored settings.
 */
#include "services/RemoteConfigController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServicesTestSupport.h"
#include "services/LocalRemoteConfigBackend.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder. The config file isn't created here, so a test that writes none
// gets a failed fetch.
class RemoteConfigControllerTest : public ServicesFixture {
 protected:
  RemoteConfigControllerTest() {
    // The process id keeps test processes running side by side apart, and the counter separates
    // the tests within one process.
    dir = fs::temp_directory_path() / fmt::format("ws_rc_{}_{}", ::getpid(), counter++);
    fs::create_directories(dir);
    file = dir / "remote_config.json";
  }
  ~RemoteConfigControllerTest() override { fs::remove_all(dir); }

  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next line runs. Opening it truncates the file, so a second call replaces the text.
  void WriteConfig(const std::string& text) { std::ofstream(file) << text; }

  // A controller on the local file; records each OnFetchCompleted.
  RemoteConfigController& Make() {
    auto& rc = scene->CreateObject("rc").AddComponent<RemoteConfigController>(
        std::make_unique<LocalRemoteConfigBackend>(file, clock));
    // Set before the caller runs Initialize, so no completion can be missed.
    rc.OnFetchCompleted = [this](bool ok) { results.push_back(ok); };
    return rc;
  }
  // A new app run: fresh scene and built-in values, same stored settings.
  void Restart() {
    // The old controller goes first, so it is gone when the static values are reset. The store and
    // the clock belong to the fixture and carry on, which lets cached values survive.
    scene.reset();
    RemoteConfigController::ResetToDefaults();
    scene = std::make_unique<Scene>(clock);
  }

  // Static because the test framework builds a new fixture object for each test; a plain member
  // would start at 0 each time.
  static inline int counter = 0;
  fs::path dir, file;
  std::vector<bool> results;
};

TEST_F(RemoteConfigControllerTest, FirstLaunchWithoutNetworkKeepsDefaultsAndReportsFalseLater) {
  auto& rc = Make();
  rc.Initialize();
  EXPECT_TRUE(results.empty()) << "the completion must not run inside Initialize";
  Frame();
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(rc.isDataFetched);
  EXPECT_FLOAT_EQ(RemoteConfigController::interstitialAd_Interval, 25);
  EXPECT_FLOAT_EQ(RemoteConfigController::interstitialAdRewarded_Interval, 20);
  EXPECT_FLOAT_EQ(RemoteConfigController::collapsibleBannerAd_Interval, 15);
  EXPECT_EQ(RemoteConfigController::minLevelSpongeShowAd, 1);
  EXPECT_EQ(RemoteConfigController::minLevelTurningResetShowAd, 2);
  EXPECT_EQ(RemoteConfigController::showRateLevels, (std::vector<int32_t>{2, 5, 9, 15, 25}));
  // Sixty more frames must not bring a second completion.
  Run(1);
  EXPECT_EQ(results.size(), 1u) << "one fetch per run";
}

TEST_F(RemoteConfigControllerTest, FetchedValuesTakeOverAndSurviveARestartWithoutNetwork) {
  WriteConfig(R"({"interstitialAd_Interval": 30.5, "minLevelColorShowAd": 4, "showRateLevelData": "3|8"})");
  auto& rc = Make();
  rc.Initialize();
  Frame();
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(rc.isDataFetched);
  EXPECT_FLOAT_EQ(RemoteConfigController::interstitialAd_Interval, 30.5f);
  EXPECT_EQ(RemoteConfigController::minLevelColorShowAd, 4);
  EXPECT_EQ(RemoteConfigController::showRateLevels, (std::vector<int32_t>{3, 8}));
  // Keys absent from the file keep what the service was given as defaults.
  EXPECT_EQ(RemoteConfigController::minLevelPatternShowAd, 2);
  // Fetched values are also written to the stored settings, under the same keys; the second half
  // of the test depends on this.
  EXPECT_FLOAT_EQ(store.GetFloat("interstitialAd_Interval"), 30.5f);
  EXPECT_EQ(store.GetInt("minLevelColorShowAd"), 4);
  EXPECT_EQ(store.GetString("showRateLevelData"), "3|8");

  fs::remove(file);
  Restart();
  EXPECT_FLOAT_EQ(RemoteConfigController::interstitialAd_Interval, 25) << "built-in before Initialize";
  auto& again = Make();
  // The cached 30.5 is back as soon as Initialize returns, before the fetch has reported. The
  // failed fetch one frame later leaves it alone.
  again.Initialize();
  EXPECT_FLOAT_EQ(RemoteConfigController::interstitialAd_Interval, 30.5f);
  Frame();
  EXPECT_EQ(results.back(), false);
  EXPECT_FALSE(again.isDataFetched);
  EXPECT_FLOAT_EQ(RemoteConfigController::interstitialAd_Interval, 30.5f);
  EXPECT_EQ(RemoteConfigController::showRateLevels, (std::vector<int32_t>{3, 8}));
}

TEST_F(RemoteConfigControllerTest, CachedValuesAreTheServiceDefaults) {
  // Stored before Initialize, as an earlier run would have left it, so the controller can pass 6
  // on to the service as the default for this key.
  store.SetInt("minLevelTurningShowAd", 6);
  WriteConfig(R"({"minLevelShowAd": 3})");
  auto& rc = Make();
  rc.Initialize();
  Frame();
  // Not in the file: the service answers with the cached value, not the built-in 2.
  EXPECT_EQ(RemoteConfigController::minLevelTurningShowAd, 6);
  EXPECT_EQ(RemoteConfigController::minLevelShowAd, 3);
}

TEST_F(RemoteConfigControllerTest, WrongTypedValuesAreSkippedAndLogged) {
  LogCapture logs;
  // Three entries have a type their field can't take: text for a float, a fraction for an integer,
  // a number for text. Each keeps its built-in value, so 2.5 gives 1 and not a truncated 2, and
  // the two good entries still take effect.
  WriteConfig(R"({"interstitialAd_Interval": "soon", "minLevelShowAd": 2.5, "showRateLevelData": 7,
                  "levelShowInterOnSelectColor": 9, "collapsibleBannerAd_Interval": 12})");
  auto& rc = Make();
  rc.Initialize();
  Frame();
  EXPECT_TRUE(rc.isDataFetched);
  EXPECT_FLOAT_EQ(RemoteConfigController::interstitialAd_Interval, 25);
  EXPECT_EQ(RemoteConfigController::minLevelShowAd, 1);
  EXPECT_EQ(RemoteConfigController::showRateLevelData, "2|5|9|15|25");
  EXPECT_EQ(RemoteConfigController::levelShowInterOnSelectColor, 9);
  EXPECT_FLOAT_EQ(RemoteConfigController::collapsibleBannerAd_Interval, 12) << "an integer is a fine float";
  EXPECT_TRUE(logs.Contains("'interstitialAd_Interval' has the wrong type"));
  EXPECT_TRUE(logs.Contains("'minLevelShowAd' has the wrong type"));
  EXPECT_TRUE(logs.Contains("'showRateLevelData' has the wrong type"));
}

TEST_F(RemoteConfigControllerTest, IntegersBeyond32BitsKeepTheirLow32Bits) {
  // Each number shows one wrap: 4294967298 is 2^32 + 2 and gives 2; -4294967295 is -2^32 + 1 and
  // gives 1; 2147483648 is 2^31, the sign bit alone, and gives INT32_MIN; 18446744073709551615 is
  // 2^64 - 1, all bits set, and gives -1.
  WriteConfig(R"({"minLevelTurningShowAd": 4294967298, "minLevelSpongeShowAd": -4294967295,
                  "minLevelColorShowAd": 2147483648, "minLevelPatternShowAd": 18446744073709551615})");
  Make().Initialize();
  Frame();
  EXPECT_EQ(RemoteConfigController::minLevelTurningShowAd, 2);
  EXPECT_EQ(RemoteConfigController::minLevelSpongeShowAd, 1);
  EXPECT_EQ(RemoteConfigController::minLevelColorShowAd, INT32_MIN);
  EXPECT_EQ(RemoteConfigController::minLevelPatternShowAd, -1);
}

TEST_F(RemoteConfigControllerTest, BrokenFileIsAFailedFetch) {
  // Cut-off JSON, valid JSON whose root is not an object, and an empty file.
  for (const char* text : {"{\"minLevelShowAd\": ", "[1, 2]", ""}) {
    SCOPED_TRACE(text);
    Restart();
    // The list belongs to the fixture and outlives Restart, so the result of the previous text has
    // to be dropped.
    results.clear();
    WriteConfig(text);
    auto& rc = Make();
    rc.Initialize();
    Frame();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(rc.isDataFetched);
    EXPECT_EQ(RemoteConfigController::minLevelShowAd, 1);
  }
}

TEST(RemoteConfigRateLevels, ParsesPiecesInOrderSkippingTheRest) {
  struct Case {
    const char* data;
    std::vector<int32_t> levels;
  };
  // Spaces around a number and a leading sign are accepted, and order and duplicates are kept.
  // Empty pieces, words, fractions and numbers above 2147483647 are skipped without stopping the
  // rest. Each case expects only its own levels, so the list must be replaced and not added to.
  const Case cases[] = {
      {"2|5|9|15|25", {2, 5, 9, 15, 25}},
      {"3| x|7||10", {3, 7, 10}},
      {" 4 |-2|+6|4", {4, -2, 6, 4}},
      {"2147483647|2147483648|1.5|", {2147483647}},
      {"", {}},
      {"|", {}},
  };
  for (const auto& c : cases) {
    RemoteConfigController::showRateLevelData = c.data;
    RemoteConfigController::GetShowRateLevels();
    EXPECT_EQ(RemoteConfigController::showRateLevels, c.levels) << c.data;
  }
  // No fixture cleans up after this plain test, so it puts the static values back itself.
  RemoteConfigController::ResetToDefaults();
}

// A service whose fetch outcome the test sets.
class ScriptedBackend final : public RemoteConfigBackend {
 public:
  RemoteFetchTaskOutcome outcome = RemoteFetchTaskOutcome::Completed;
  RemoteConfigInfo info;
  std::map<std::string, RemoteConfigValue> defaults;
  void SetDefaults(const std::map<std::string, RemoteConfigValue>& d) override { defaults = d; }
  // Answers before it returns, whatever the timeout, so the controller has to cope with a
  // completion that arrives during its own call.
  void FetchAsync(double, std::function<void(RemoteFetchTaskOutcome)> done) override { done(outcome); }
  RemoteConfigInfo Info() const override { return info; }
  bool ActivateFetched() override { return true; }
  // The getters answer from the defaults alone. An unknown key or a value of another type throws,
  // so a test fails if the controller reads a key it did not register with that type.
  double GetDouble(std::string_view k) const override { return std::get<double>(defaults.at(std::string(k))); }
  int64_t GetLong(std::string_view k) const override { return std::get<int64_t>(defaults.at(std::string(k))); }
  std::string GetString(std::string_view k) const override { return std::get<std::string>(defaults.at(std::string(k))); }
};

TEST_F(RemoteConfigControllerTest, CompletionFollowsTheLastFetchStatus) {
  struct Case {
    RemoteFetchTaskOutcome outcome;
    LastFetchStatus status;
    FetchFailureReason reason;
    const char* taskLine;
    const char* statusLine;  // nullptr: none expected
    // Empty means that OnFetchCompleted must not be called at all.
    std::optional<bool> reported;
  };
  // The task outcome decides only the first log line; the reported result follows the status. A
  // completed task with status Pending reports false, and one with status None reports nothing.
  const Case cases[] = {
      {RemoteFetchTaskOutcome::Completed, LastFetchStatus::Success, FetchFailureReason::Unknown,
       "Fetch completed successfully!", "Remote data loaded and ready (last fetch time 01/01/2026 12:00:00).", true},
      {RemoteFetchTaskOutcome::Canceled, LastFetchStatus::Failure, FetchFailureReason::Throttled, "Fetch canceled.",
       "Fetch throttled until 01/01/2026 13:00:00", false},
      {RemoteFetchTaskOutcome::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error,
       "Fetch encountered an error.", "Fetch failed for unknown reason", false},
      {RemoteFetchTaskOutcome::Faulted, LastFetchStatus::Failure, FetchFailureReason::Unknown,
       "Fetch encountered an error.", nullptr, false},
      {RemoteFetchTaskOutcome::Completed, LastFetchStatus::Pending, FetchFailureReason::Unknown,
       "Fetch completed successfully!", "Latest Fetch call still pending.", false},
      {RemoteFetchTaskOutcome::Completed, LastFetchStatus::None, FetchFailureReason::Unknown,
       "Fetch completed successfully!", nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    // A null statusLine is swapped for "-", since appending a null pointer to a string is
    // undefined.
    SCOPED_TRACE(c.taskLine + std::string(" / ") + (c.statusLine ? c.statusLine : "-"));
    Restart();
    results.clear();
    // Created anew for each case, so lines logged by earlier cases can't satisfy or break the
    // checks.
    LogCapture logs;
    auto backend = std::make_unique<ScriptedBackend>();
    backend->outcome = c.outcome;
    backend->info = {.lastFetchStatus = c.status,
                     .lastFetchFailureReason = c.reason,
                     .throttledEndTime = DateTime::FromCivil(2026, 1, 1, 13, 0, 0),
                     .fetchTime = DateTime::FromCivil(2026, 1, 1, 12, 0, 0)};
    // Kept because ownership moves to the controller on the next line, while the test still reads
    // the defaults it was given.
    ScriptedBackend* raw = backend.get();
    auto& rc = scene->CreateObject("rc").AddComponent<RemoteConfigController>(std::move(backend));
    rc.OnFetchCompleted = [this](bool ok) { results.push_back(ok); };
    rc.Initialize();
    EXPECT_EQ(raw->defaults.size(), 16u);
    EXPECT_TRUE(logs.Contains("RemoteConfig configured and ready!"));
    EXPECT_TRUE(logs.Contains("Fetching data..."));
    Frame();
    EXPECT_TRUE(logs.Contains(c.taskLine));
    if (c.statusLine) {
      EXPECT_TRUE(logs.Contains(c.statusLine));
    }
    for (const char* other : {"Remote data loaded", "Fetch throttled", "Fetch failed for unknown", "still pending"}) {
      // Skips the fragment that belongs to the expected line; the others must be absent. With no
      // expected line, all four must be.
      if (!c.statusLine || std::string(c.statusLine).find(other) == std::string::npos) {
        EXPECT_FALSE(logs.Contains(other)) << other;
      }
    }
    if (c.reported) {
      EXPECT_EQ(results, std::vector<bool>{*c.reported});
    } else {
      EXPECT_TRUE(results.empty());
    }
    EXPECT_EQ(rc.isDataFetched, c.status == LastFetchStatus::Success);
  }
}

TEST_F(RemoteConfigControllerTest, DumpHoldsTheSixteenValuesInForce) {
  // Set straight on the static field with no controller in the scene: the dump reads the values in
  // force, not the stored or fetched ones.
  RemoteConfigController::minLevelDecalResetShowAd = 7;
  const auto j = RemoteConfigController::DumpValues();
  EXPECT_EQ(j.size(), 16u);
  EXPECT_EQ(j["minLevelDecalResetShowAd"], 7);
  EXPECT_FLOAT_EQ(j["interstitialAd_Interval"].get<float>(), 25);
  EXPECT_EQ(j["showRateLevelData"], "2|5|9|15|25");
}

}  // namespace
}  // namespace ws::test
