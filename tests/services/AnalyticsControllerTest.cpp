/*
 * Checks what reaches an analytics backend and when. One fixture runs the controller on a fake
 * backend, whose answer to the dependency check the test chooses, and reads the calls from a
 * shared log; the other uses the JSON-lines backend and reads its file. Events get through only
 * once the check has succeeded and a frame has handled the answer, so a Frame has to come before
 * an event that should arrive.
 */
#include "services/AnalyticsController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ServicesTestSupport.h"
#include "services/JsonlAnalyticsBackend.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

class AnalyticsControllerTest : public ServicesFixture {
 protected:
  // Without a status the check stays open until the test answers it through sent->pendingCheck.
  // The ready callback can be set after the component is added, since the answer is handled in a
  // later frame.
  AnalyticsController& Make(std::optional<DependencyStatus> answer = DependencyStatus::Available) {
    auto& a = scene->CreateObject("analytics").AddComponent<AnalyticsController>(
        std::make_unique<FakeAnalyticsBackend>(sent, answer));
    a.OnAnalyticsReady = [this] { ++readyCount; };
    return a;
  }
  std::shared_ptr<FakeAnalyticsBackend::Log> sent = std::make_shared<FakeAnalyticsBackend::Log>();
  int readyCount = 0;
};

// An event sent too early is lost for good: LogEvent returns false, and nothing is replayed when
// the service becomes ready.
TEST_F(AnalyticsControllerTest, CallsBeforeReadyAreDroppedNotQueued) {
  auto& a = Make(std::nullopt);
  EXPECT_FALSE(a.IsReady());
  EXPECT_FALSE(a.LogEvent("keep_item"));
  a.LogEventLevel("woodcarve", 3, true);
  a.SetUserProperty("first_open_date", "20260101");
  sent->pendingCheck(DependencyStatus::Available);
  EXPECT_FALSE(a.IsReady()) << "the answer waits for the main thread";
  Frame();
  EXPECT_TRUE(a.IsReady());
  EXPECT_EQ(readyCount, 1);
  EXPECT_TRUE(sent->events.empty());
  EXPECT_TRUE(sent->properties.empty());
  EXPECT_TRUE(a.LogEvent("enter_collection"));
  EXPECT_EQ(sent->Names(), std::vector<std::string>{"enter_collection"});
}

// A bad answer is final: after a second of frames the controller is still not ready and discards
// events, user ID and advert reports. The status name must appear in the log.
TEST_F(AnalyticsControllerTest, FailedDependencyCheckStaysNotReadyForTheRun) {
  LogCapture logs;
  auto& a = Make(DependencyStatus::UnavailableMissing);
  Run(1);
  EXPECT_FALSE(a.IsReady());
  EXPECT_EQ(readyCount, 0);
  EXPECT_FALSE(a.LogEvent("keep_item"));
  a.SetUserId("device");
  a.LogEventAdsImpression("none", "none", 0, "usd");
  EXPECT_TRUE(sent->events.empty());
  EXPECT_TRUE(sent->userIds.empty());
  EXPECT_TRUE(logs.Contains("UnavailableMissing"));
}

// A level yields two events: one with a three-digit level in its name, such as
// woodturing_begin_lv_009, and a general one with mode and level as parameters. Level 50 is the
// last to be reported; 51 yields neither.
TEST_F(AnalyticsControllerTest, LevelEventsArePaddedAndStopAfterLevel50) {
  auto& a = Make();
  Frame();
  struct Case {
    const char* mode;
    int level;
    bool start;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"woodturing", 9, true, {"woodturing_begin_lv_009", "level_begin"}},
      {"woodturing", 10, true, {"woodturing_begin_lv_010", "level_begin"}},
      {"woodlaser", 5, true, {"woodlaser_begin_lv_005", "level_begin"}},
      {"woodcarve", 25, false, {"woodcarve_end_lv_025", "level_end"}},
      {"woodcarve", 50, false, {"woodcarve_end_lv_050", "level_end"}},
      {"woodturing", 51, true, {}},
  };
  for (const auto& c : cases) {
    sent->events.clear();
    a.LogEventLevel(c.mode, c.level, c.start);
    EXPECT_EQ(sent->Names(), c.names) << c.mode << " " << c.level;
    // Level 51 leaves the log empty, so the indexed checks below would read past its end.
    if (c.names.empty()) continue;
    EXPECT_TRUE(sent->events[0].params.empty());
    const auto& p = sent->events[1].params;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].name, "mode");
    EXPECT_EQ(std::get<std::string>(p[0].value), c.mode);
    EXPECT_EQ(p[1].name, "level");
    EXPECT_EQ(std::get<int64_t>(p[1].value), c.level);
  }
}

// The call takes network before format and value before currency, while the event lists both pairs
// the other way round. Checking the values by index catches a swap that the names alone would not
// show.
TEST_F(AnalyticsControllerTest, AdvertEventsCarryTheirParametersInOrder) {
  auto& a = Make();
  Frame();
  a.LogEventAdsRevenue("claimx3", "unit-1", "NetA", "rewarded", 0.02, "usd");
  a.LogEventAdsImpression("claimx3", "rewarded", 0.02, "usd");
  ASSERT_EQ(sent->events.size(), 2u);
  auto names = [](const RecordedEvent& e) {
    std::vector<std::string> n;
    for (const auto& p : e.params) n.push_back(p.name);
    return n;
  };
  EXPECT_EQ(sent->events[0].name, "ad_paid");
  EXPECT_EQ(names(sent->events[0]),
            (std::vector<std::string>{"position", "ad_unit", "ad_format", "ad_network", "currency", "value"}));
  EXPECT_EQ(std::get<std::string>(sent->events[0].params[2].value), "rewarded");
  EXPECT_EQ(std::get<std::string>(sent->events[0].params[3].value), "NetA");
  EXPECT_DOUBLE_EQ(std::get<double>(sent->events[0].params[5].value), 0.02);
  EXPECT_EQ(sent->events[1].name, "ad_impr");
  EXPECT_EQ(names(sent->events[1]), (std::vector<std::string>{"position", "ad_format", "currency", "value"}));
  EXPECT_EQ(std::get<std::string>(sent->events[1].params[2].value), "usd");
  EXPECT_DOUBLE_EQ(std::get<double>(sent->events[1].params[3].value), 0.02);
}

// The day changes at 17:00 UTC: 16:59:59 plus seven hours is 23:59:59 on the same day, while
// 17:00:00 on 31 December becomes midnight on 1 January of the next year.
TEST(AnalyticsFirstOpenDate, IsUtcPlusSevenHoursAsYearMonthDay) {
  EXPECT_EQ(AnalyticsController::FirstOpenDateText(DateTime::FromCivil(2026, 1, 1, 16, 59, 59)), "20260101");
  EXPECT_EQ(AnalyticsController::FirstOpenDateText(DateTime::FromCivil(2026, 12, 31, 17, 0, 0)), "20270101");
}

// The process ID in the directory name keeps test processes running side by side apart.
class JsonlAnalyticsBackendTest : public ServicesFixture {
 protected:
  JsonlAnalyticsBackendTest() : dir(fs::temp_directory_path() / fmt::format("ws_an_{}", ::getpid())) {
    fs::remove_all(dir);
  }
  ~JsonlAnalyticsBackendTest() override { fs::remove_all(dir); }
  // Reads the file while the backend is still alive, so a line has to be readable as soon as its
  // call returns. A missing file gives an empty list.
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  fs::path dir;
};

// Three calls give four lines, since a level writes two. The amount 0 must still be stored as a
// floating-point number, while the level stays an integer.
TEST_F(JsonlAnalyticsBackendTest, AppendsOneObjectPerEventWithTypedParams) {
  auto& a = scene->CreateObject("analytics").AddComponent<AnalyticsController>(
      std::make_unique<JsonlAnalyticsBackend>(dir, clock));
  Frame();
  ASSERT_TRUE(a.IsReady());
  a.LogEventLevel("woodlaser", 5, true);
  a.LogEventAdsImpression("none", "none", 0, "usd");
  a.SetUserProperty("first_open_date", "20260101");
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["event"], "woodlaser_begin_lv_005");
  EXPECT_TRUE(lines[0]["params"].empty());
  EXPECT_EQ(lines[1]["event"], "level_begin");
  EXPECT_EQ(lines[1]["params"]["mode"], "woodlaser");
  EXPECT_TRUE(lines[1]["params"]["level"].is_number_integer());
  EXPECT_EQ(lines[1]["params"]["level"], 5);
  EXPECT_TRUE(lines[2]["params"]["value"].is_number_float());
  EXPECT_EQ(lines[2]["time"], "01/01/2026 12:00:00");
  EXPECT_EQ(lines[3]["userProperty"], "first_open_date");
  EXPECT_EQ(lines[3]["value"], "20260101");
}

// A failed check must not leave even an empty file behind.
TEST_F(JsonlAnalyticsBackendTest, UnavailableServiceWritesNothing) {
  auto& a = scene->CreateObject("analytics").AddComponent<AnalyticsController>(
      std::make_unique<JsonlAnalyticsBackend>(dir, clock, /*dependenciesAvailable=*/false));
  Run(0.5);
  EXPECT_FALSE(a.IsReady());
  EXPECT_FALSE(a.LogEvent("keep_item"));
  EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
}

}  // namespace
}  // namespace ws::test
