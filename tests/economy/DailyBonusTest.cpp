/*
 * Tests the daily bonus from its date arithmetic up to the screen, on a clock the tests move by
 * hand. The record tests call the utility directly and read the stored settings back, so a claim
 * that changed memory alone would fail. The view tests put the real screen over a simulated advert
 * network and step clock and scene together, frame by frame. A claim moves the due date to the
 * next midnight and the ladder one day on, while the next-day advert brings the date back and
 * leaves the ladder alone.
 */
#include <gtest/gtest.h>

#include "../progress/ProgressFixture.h"
#include "economy/CashInfoView.h"
#include "economy/DailyBonusElement.h"
#include "economy/DailyBonusUtility.h"
#include "economy/DailyBonusView.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "services/AdsPosition.h"
#include "services/AdsSettings.h"
#include "services/AdsUtility.h"
#include "services/SimulatedAdsSdk.h"

namespace ws {
namespace {

TEST(DailyBonusUtility, CountdownTextIsHoursMinutesSecondsWithTwoDigitsEach) {
  for (auto [seconds, text] : {std::pair<int64_t, const char*>{3661, "01:01:01"},
                               {59, "00:00:59"},
                               {86399, "23:59:59"},
                               {0, "00:00:00"},
                               {600, "00:10:00"},
                               {36000, "10:00:00"},
                               {7200, "02:00:00"}}) {
    std::string sb;
    DailyBonusUtility::ToHourMinuteSecond(sb, seconds);
    EXPECT_EQ(sb, text) << seconds;
  }
}

// A record fresh from the stored settings, as a relaunch after a kill would read it.
UserData Reopened(MemoryStoredSettings& settings) {
  // A record that fails to parse is reported with its error, and the default one returned in its
  // place lets the calling test run on to its own checks.
  std::string error;
  auto record = UserData::FromJson(settings.GetString(UserData::kStoredKey, ""), error);
  EXPECT_TRUE(record.has_value()) << error;
  return record.value_or(UserData{});
}

class DailyBonusRecordTest : public ProgressFixture {};

TEST_F(DailyBonusRecordTest, AClaimPaysTheDayTimesTheMultiplierMovesTheLadderAndIsSavedAtOnce) {
  struct Case {
    int index, multiplier, paid, next;
  };
  // The ladder has 25 days, indexed 0 to 24, and the multiplier scales the pay but not the step.
  // Index 4 is worth 500, so x2 pays 1000 and still moves on by one, to 5. Index 24 is the last,
  // and claiming it wraps to 0.
  for (const Case c : {Case{0, 1, 250, 1}, Case{4, 2, 1000, 5}, Case{19, 1, 1000, 20}, Case{24, 1, 1200, 0},
                       Case{24, 2, 2400, 0}}) {
    SCOPED_TRACE(::testing::Message() << "day " << c.index + 1 << " x" << c.multiplier);
    UserData& record = Launch();
    record.dailyBonusIndex = c.index;
    // Read after Launch, so the checks measure what this claim added and do not depend on the
    // balance a round starts with.
    const int before = record.money;
    EXPECT_EQ(DailyBonusUtility::Claim(record, clock.Now(), c.multiplier), c.paid);
    EXPECT_EQ(record.money, before + c.paid);
    EXPECT_EQ(record.dailyBonusIndex, c.next);
    const UserData stored = Reopened(settings);
    EXPECT_EQ(stored.money, before + c.paid);
    EXPECT_EQ(stored.dailyBonusIndex, c.next);
    // What is stored is the start of the next day on which a claim is due, not the moment of the
    // claim.
    EXPECT_EQ(stored.dailyBonusTimeData, DateTime::FromCivil(2026, 1, 2).ToInvariantString());
  }
}

TEST_F(DailyBonusRecordTest, ANewPlayerIsDueAtOnceAndAClaimAt2359IsDueAgainAtMidnight) {
  clock.SetNow(DateTime::FromCivil(2026, 3, 1, 23, 59, 0));
  UserData& record = Launch();
  EXPECT_TRUE(DailyBonusUtility::IsDue(clock));
  DailyBonusUtility::Claim(record, clock.Now(), 1);
  // The wait runs to midnight, not for 24 hours: a claim at 23:59 leaves 60 seconds. After 59 of
  // them the bonus is still not due, and when the remaining time reaches zero it is.
  EXPECT_FLOAT_EQ(DailyBonusUtility::GetRemainingTime(clock), 60);
  clock.Advance(59);
  EXPECT_FALSE(DailyBonusUtility::IsDue(clock));
  clock.Advance(1);
  EXPECT_TRUE(DailyBonusUtility::IsDue(clock));
}

TEST_F(DailyBonusRecordTest, TheNextDayAdvertMakesItDueAndKeepsTheLadderSaved) {
  UserData& record = Launch();
  record.dailyBonusIndex = 7;
  DailyBonusUtility::Claim(record, clock.Now(), 1);
  ASSERT_FALSE(DailyBonusUtility::IsDue(clock));
  // The claim above has already taken the ladder from 7 to 8. Making the bonus due sets the stored
  // date to the day before and must not add a second step.
  DailyBonusUtility::MakeDue(record, clock.Now());
  EXPECT_TRUE(DailyBonusUtility::IsDue(clock));
  EXPECT_EQ(record.dailyBonusIndex, 8);
  EXPECT_EQ(Reopened(settings).dailyBonusTimeData, DateTime::FromCivil(2025, 12, 31).ToInvariantString());
}

TEST_F(DailyBonusRecordTest, ALadderDayOffTheLadderIsClaimedAsDayOne) {
  UserData& record = Launch();
  // 25 is the first index past the end, -1 the first before the start. Each round makes the bonus
  // due again because the previous claim pushed the date to tomorrow.
  for (int hostile : {25, -1, 1000000}) {
    record.dailyBonusIndex = hostile;
    DailyBonusUtility::MakeDue(record, clock.Now());
    EXPECT_EQ(DailyBonusUtility::Claim(record, clock.Now(), 1), 250) << hostile;
    EXPECT_EQ(record.dailyBonusIndex, 1) << hostile;
  }
}

// The screen as the menu builds it, over a simulated advert network.
class DailyBonusViewTest : public ProgressFixture {
 protected:
  // Builds the screen over adverts that behave as the mode says, with times short enough for a few
  // seconds of frames to cover a whole advert. Tests change the record after this call and before
  // Show, so the screen opens on the state they want.
  void Start(SimulatedAdsMode mode) {
    Launch();
    // Puts a record in the settings up front, so that Reopened has one to read in tests where no
    // claim has been paid yet.
    UserData::Save();
    sim = &scene.CreateObject("SimulatedAdsSdk")
               .AddComponent<SimulatedAdsSdk>(SimulatedAdsSettings{
                   .mode = mode, .loadSeconds = 0.1f, .fullscreenSeconds = 0.3f, .autoCloseSeconds = 0.1f});
    AdsUtility::StartAds(sim, AdsSettings{});
    SceneObject& canvas = scene.CreateObject("Canvas");
    RectTransform::Of(canvas);
    view = &DailyBonusView::Build(scene, canvas.transform(), {});
    Seconds(12);  // past the first interstitial hold, every advert loaded
  }
  // Steps whole frames at 60 a second, rounded to the nearest: 0.1 s gives 6. The clock moves
  // before the scene does, so each step sees the time it is meant to show. Since the scene runs on
  // the same clock, these seconds also bring midnight closer.
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) {
      clock.Advance(1 / 60.0);
      scene.Step(1 / 60.f);
    }
  }
  bool Shown(const Handle<SceneObject>& o) const { return o && o->activeInHierarchy(); }
  bool ClaimButtonsShown() const { return Shown(view->claimButton) && Shown(view->claimX2Button); }
  int Money() const { return UserData::current->money; }
  // Returns the index of the first element marked current, or -1 when there is none, which no
  // expected day can match.
  int CurrentDay() const {
    for (size_t i = 0; i < view->elements.size(); ++i)
      if (view->elements[i]->state == DailyBonusElement::kCurrent) return static_cast<int>(i);
    return -1;
  }

  Scene scene{clock};
  SimulatedAdsSdk* sim = nullptr;
  DailyBonusView* view = nullptr;
};

TEST_F(DailyBonusViewTest, ANewPlayerClaimsDayOneAndSeesTheCountdownToMidnight) {
  Start(SimulatedAdsMode::Normal);
  view->Show();
  Seconds(1);
  EXPECT_TRUE(ClaimButtonsShown());
  EXPECT_FALSE(Shown(view->nextDayButton));
  EXPECT_EQ(CurrentDay(), 0);
  EXPECT_EQ(view->elements[0]->text->text, "250");
  const int before = Money();
  view->ClaimCurrentBonus(1);
  // Saved before anything flies: the countdown at once, the coins in the record.
  EXPECT_EQ(Money(), before + 250);
  EXPECT_EQ(Reopened(settings).money, before + 250);
  EXPECT_FALSE(ClaimButtonsShown());
  EXPECT_TRUE(Shown(view->nextDayButton));
  EXPECT_EQ(AdsPosition::positionInterstitial, "close_dailybonus");
  // The counter holds the coins back until they land.
  EXPECT_EQ(view->cashInfoView->textCash->text, std::to_string(before));
  // Gives the coins time to land and the ladder time to move its marker to the second day.
  Seconds(4);
  EXPECT_EQ(view->cashInfoView->textCash->text, std::to_string(before + 250));
  EXPECT_EQ(CurrentDay(), 1);
  EXPECT_EQ(view->elements[0]->state, DailyBonusElement::kReceived);
  EXPECT_EQ(view->textTime->text.substr(0, 2), "11") << view->textTime->text;  // 12:00 -> midnight, run for a few seconds
}

TEST_F(DailyBonusViewTest, DoubleOnDayFiveAfterTheAdvert) {
  Start(SimulatedAdsMode::Normal);
  UserData::current->dailyBonusIndex = 4;
  view->Show();
  Seconds(1);
  const int before = Money();
  view->ClaimCurrentBonus(2);
  // The x2 pay hangs on the advert's reward, so the call itself must leave the coins alone. Day
  // five is worth 500, which makes the 1000 expected below.
  EXPECT_EQ(Money(), before) << "nothing before the reward";
  Seconds(4);
  EXPECT_EQ(Money(), before + 1000);
  EXPECT_EQ(Reopened(settings).money, before + 1000);
  EXPECT_EQ(UserData::current->dailyBonusIndex, 5);
}

// An x2 advert not watched costs nothing: the bonus stays due with both
// buttons, the coins and the ladder as they were, and a claim after it pays.
struct NotWatched {
  const char* name;
  SimulatedAdsMode mode;
  bool closeEarly;
};

void PrintTo(const NotWatched& c, std::ostream* os) { *os << c.name; }

class DailyBonusX2NotWatchedTest : public DailyBonusViewTest, public ::testing::WithParamInterface<NotWatched> {};

TEST_P(DailyBonusX2NotWatchedTest, LeavesTheBonusDueAndALaterClaimPays) {
  Start(GetParam().mode);
  view->Show();
  Seconds(1);
  const int before = Money();
  view->ClaimCurrentBonus(2);
  // Six frames are enough to bring the advert up but fall short of its 0.3 s length, so closing it
  // now comes before the reward.
  Seconds(0.1f);
  if (GetParam().closeEarly) {
    ASSERT_TRUE(sim->IsShowingFullscreen());
    sim->Close();
  }
  Seconds(3);
  EXPECT_EQ(Money(), before);
  EXPECT_TRUE(DailyBonusUtility::IsDue(clock));
  EXPECT_TRUE(ClaimButtonsShown());
  EXPECT_FALSE(Shown(view->nextDayButton));
  EXPECT_EQ(UserData::current->dailyBonusIndex, 0);
  EXPECT_EQ(Reopened(settings).dailyBonusIndex, 0);
  // A plain claim straight afterwards shows that the abandoned advert left nothing pending that
  // would block or double the pay.
  view->ClaimCurrentBonus(1);
  Seconds(4);
  EXPECT_EQ(Money(), before + 250);
  EXPECT_FALSE(DailyBonusUtility::IsDue(clock));
}

// The case names become part of the test names, where gtest accepts letters, digits and
// underscores, hence no spaces in them.
INSTANTIATE_TEST_SUITE_P(Adverts, DailyBonusX2NotWatchedTest,
                         ::testing::Values(NotWatched{"offline", SimulatedAdsMode::Offline, false},
                                           NotWatched{"failing", SimulatedAdsMode::Failing, false},
                                           NotWatched{"closedEarly", SimulatedAdsMode::Normal, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyBonusViewTest, TheNextDayAdvertOffersTheClaimAtOnceOnTheSameDay) {
  Start(SimulatedAdsMode::Normal);
  view->Show();
  Seconds(1);
  view->ClaimCurrentBonus(1);
  Seconds(4);
  ASSERT_TRUE(Shown(view->nextDayButton));
  view->ClaimNextDayBonus();
  Seconds(2);
  EXPECT_TRUE(ClaimButtonsShown());
  // The first claim moved the ladder to index 1, and the advert opens that same day early instead
  // of skipping past it.
  EXPECT_EQ(CurrentDay(), 1);
  EXPECT_EQ(UserData::current->dailyBonusIndex, 1);
}

// Every countdown of a run switches back to the claim buttons when it runs
// out, the second as well as the first.
TEST_F(DailyBonusViewTest, ACountdownThatRunsOutOffersTheClaimAgain) {
  // Two minutes before midnight leaves room for the setup: 12 s in Start, 1 s after Show and 4 s
  // after the claim use up 17, so about 103 s remain, inside the 60 to 120 checked below.
  clock.SetNow(DateTime::FromCivil(2026, 3, 1, 23, 58, 0));
  Start(SimulatedAdsMode::None);
  view->Show();
  Seconds(1);
  view->ClaimCurrentBonus(1);
  Seconds(4);
  ASSERT_FALSE(ClaimButtonsShown());
  const float toMidnight = DailyBonusUtility::GetRemainingTime(clock);
  ASSERT_GT(toMidnight, 60);
  ASSERT_LT(toMidnight, 120);
  // Stops one second short of midnight, with the countdown still up; the 1.5 s that follow end
  // half a second past it.
  Seconds(toMidnight - 1);
  EXPECT_FALSE(ClaimButtonsShown());
  Seconds(1.5f);
  EXPECT_TRUE(ClaimButtonsShown());
  EXPECT_EQ(view->textTime->sceneObject().activeSelf(), false);
  view->ClaimCurrentBonus(1);
  Seconds(4);
  ASSERT_FALSE(ClaimButtonsShown());
  // Jumps to three seconds before the next midnight instead of stepping through a whole day of
  // frames. The screen is then closed and opened again at the new time, and four seconds outlast
  // the second countdown.
  clock.SetNow(clock.Now().Date().AddDays(1).AddSeconds(-3));
  view->Hide();
  view->Show();
  Seconds(4);
  EXPECT_TRUE(ClaimButtonsShown());
}

TEST_F(DailyBonusViewTest, ClosingAfterShowAsksForAnInterstitialAndTheAutomaticOpeningDoesNot) {
  Start(SimulatedAdsMode::None);
  view->Show();
  // Has to come after Show, which turns the flag back on: the second opening below gets its
  // interstitial without the test touching the flag.
  view->showInterAds = false;  // as the start-up opening does
  Seconds(1);
  view->ClaimCurrentBonus(1);
  Seconds(4);
  // With the flag off, neither the claim nor the closing may name an interstitial position,
  // whereas a claim on a normally opened screen sets it at once.
  EXPECT_EQ(AdsPosition::positionInterstitial, AdsPosition::none);
  view->Close();
  EXPECT_FALSE(view->IsShowing());
  EXPECT_EQ(AdsPosition::positionInterstitial, AdsPosition::none);
  view->Show();
  Seconds(1);
  view->Close();
  EXPECT_EQ(AdsPosition::positionInterstitial, "close_dailybonus");
  Seconds(1);
  EXPECT_FALSE(view->IsShowing());
}

}  // namespace
}  // namespace ws
