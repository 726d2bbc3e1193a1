/*
 * Runs the advert overlay and the notice banner against a simulated advert network, with time
 * moved by hand one sixtieth of a second at a time. A test starts the services and the overlay,
 * requests an advert through AdsUtility, then steps frames and reads the result from the
 * simulator, the overlay's texts and rectangles, and raycasts that tell whether a touch would be
 * taken. The fixture's scene, clock and stored settings are shared by its helpers, while input,
 * screen size and the advert services are static state. Start must therefore come before any
 * advert call, and again after each Restart.
 */
#include <gtest/gtest.h>

#include <utility>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/AdsOverlay.h"
#include "content/OverlayCanvas.h"
#include "engine/ui/ScreenRegistry.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/StoredSettings.h"
#include "services/ProcessState.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/NotificationView.h"
#include "services/AdsEventManager.h"
#include "services/AdsPosition.h"
#include "services/AdsSettings.h"
#include "services/AdsUtility.h"
#include "services/MediatedAdsManager.h"
#include "services/RemoteConfigController.h"
#include "services/SimulatedAdsSdk.h"
#include "economy/UiKit.h"
#include "engine/ui/Canvas.h"
#include "util/TouchUtility.h"

namespace ws {
namespace {

using Strings = std::vector<std::string>;

// The game's overlay over the stand-in advert network, on a manual clock.
class OverlayTest : public ::testing::Test {
 protected:
  // The scene already exists when this body runs, since members are built first; the services
  // start later, in Start.
  OverlayTest() {
    ProcessState::Reset();
    StoredSettings::SetCurrent(&store);
  }
  ~OverlayTest() override {
    AdsUtility::HideRewardedNotices();
    scene.reset();
    ProcessState::Reset();
  }

  // The services as the game starts them, then the overlay. `autoClose` below
  // 0 leaves closing the advert to the player.
  void Start(SimulatedAdsMode mode, float autoClose = -1) {
    // The simulator must exist before StartAds, which takes a pointer to it. The closing frame
    // lets the new objects run once before a test looks at them.
    sim = &scene->CreateObject("SimulatedAdsSdk")
               .AddComponent<SimulatedAdsSdk>(SimulatedAdsSettings{.mode = mode, .autoCloseSeconds = autoClose});
    AdsUtility::StartAds(sim, AdsSettings{});
    AdsUtility::ShowRewardedNotices();
    overlay = &OverlayCanvas::Create(*scene);
    Frame();
  }
  // A fresh scene and process state, as at the next launch.
  void Restart() {
    // Only the scene and the process state are renewed: the clock runs on and the store keeps its
    // contents. The sim and overlay pointers still refer to the old scene until Start sets them
    // again.
    AdsUtility::HideRewardedNotices();
    // Destroyed before the new scene is made; assigning alone would build the second while the
    // first was still alive.
    scene.reset();
    ProcessState::Reset();
    StoredSettings::SetCurrent(&store);
    scene = std::make_unique<Scene>(clock);
  }
  void Frame() {
    // Time and input move on before the scene steps, so components see this frame's values. A
    // finger event set by a test is sent before calling Frame.
    clock.Advance(kDt);
    Input::BeginFrame(kDt);
    scene->Step(kDt);
  }
  // Adding 0.5 rounds to the nearest whole frame: 0.1 s gives 6 frames and 10.5 s gives 630.
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) Frame();
  }
  // Tests the condition before each frame, so one that already holds costs no time. It is asked
  // again for the return value, so it must be harmless to call repeatedly. False means the time
  // ran out.
  template <class P>
  bool RunUntil(P pred, double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n && !pred(); ++i) Frame();
    return pred();
  }
  AdsOverlay& ads() const { return *overlay->adsOverlay; }
  std::optional<Rect> RectOf(const char* name) const {
    SceneObject* o = scene->Find(name);
    return o ? EventSystem::current()->ScreenRectOf(*o) : std::nullopt;
  }
  // Taps the centre of the named element as the scenario runner does.
  bool Press(const char* name) {
    // Sends no touch and returns false when the element has no rectangle on screen. True says only
    // that the tap was sent, not that the element received it. Down and up fall in separate
    // frames, so a press takes two.
    const auto r = RectOf(name);
    if (!r) return false;
    Input::FingerDown(0, r->center());
    Frame();
    Input::FingerUp(0, r->center());
    Frame();
    return true;
  }
  bool TouchBlockedAt(Vector2 p) const { return EventSystem::current()->Raycast(p) != nullptr; }
  Vector2 Centre() const { return {Screen::width * 0.5f, Screen::height * 0.5f}; }

  static constexpr float kDt = 1.0f / 60.0f;
  MemoryStoredSettings store;
  // Declared before the scene, which is built with it and so must also be destroyed first.
  ManualClock clock;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(clock);
  SimulatedAdsSdk* sim = nullptr;
  OverlayCanvas* overlay = nullptr;
};

// What each advert format should show one frame after it is requested.
struct FullscreenCase {
  AdFormat format;
  const char* title;
  const char* firstCountdown;
};

// Each format gets a fresh launch, so neither the first advert's wait nor its callback can affect
// the second.
TEST_F(OverlayTest, FullscreenAdvertCountsDownThenClosesFromItsCloseControl) {
  const FullscreenCase cases[] = {{AdFormat::Interstitial, "ADVERTISEMENT", "Close in 5"},
                                  {AdFormat::Rewarded, "REWARDED VIDEO", "Reward in 5"}};
  for (const FullscreenCase& c : cases) {
    SCOPED_TRACE(c.title);
    Restart();
    Start(SimulatedAdsMode::Normal);
    // Interstitials are held for the first 10 s.
    Run(10.5);
    ASSERT_TRUE(RunUntil([&] { return sim->IsAdReady(c.format, ""); }, 3));
    EXPECT_FALSE(TouchBlockedAt(Centre()));

    int continued = 0;
    if (c.format == AdFormat::Rewarded)
      AdsUtility::ShowRewardedAds("unlock_log", [&] { ++continued; });
    else
      AdsUtility::ShowInterstitialAds("woodturning_cut_done", [&] { ++continued; });
    Frame();
    ASSERT_TRUE(ads().IsShowingFullscreen());
    EXPECT_EQ(ads().textTitle->text, c.title);
    EXPECT_EQ(ads().textCountdown->text, c.firstCountdown);
    EXPECT_EQ(ScreenRegistry::Active()->ShowingNames(), Strings{"AdFullscreen"});
    EXPECT_TRUE(TouchBlockedAt(Centre())) << "the game must not get touches under the advert";
    EXPECT_FALSE(RectOf("buttonCloseAd")) << "no close control during the countdown";
    EXPECT_FALSE(Press("buttonCloseAd"));

    // The countdown rounds up: just over 2.5 of the 5 seconds have passed, leaving slightly less
    // than 2.5, and it reads 3. The text searched for is shared by the "Close in" and "Reward in"
    // wordings.
    Run(2.5);
    EXPECT_NE(ads().textCountdown->text.find(" in 3"), std::string::npos) << ads().textCountdown->text;
    ASSERT_TRUE(RunUntil([&] { return RectOf("buttonCloseAd").has_value(); }, 3));
    EXPECT_FLOAT_EQ(sim->FullscreenSecondsLeft(), 0);
    EXPECT_TRUE(sim->IsShowingFullscreen()) << "only the player closes it here";
    // Waits with the control on offer; with autoClose below 0 the advert must still be there to
    // press.
    Run(0.5);

    // When the player closes the advert, the screen beneath is free at once, unlike the hold that
    // follows an advert closing by itself.
    ASSERT_TRUE(Press("buttonCloseAd"));
    EXPECT_FALSE(sim->IsShowingFullscreen());
    EXPECT_FALSE(ads().IsShowingFullscreen());
    EXPECT_FALSE(TouchBlockedAt(Centre()));
    EXPECT_TRUE(ScreenRegistry::Active()->ShowingNames().empty());
    // Leaves time for a late or repeated callback, so a count of 1 means it ran exactly once.
    Run(2);
    EXPECT_EQ(continued, 1);
    if (c.format == AdFormat::Rewarded) {
      EXPECT_TRUE(sim->RewardGranted());
    }
  }
}

// The advert's card stands between its title and its countdown on every
// window shape, shrinking where the window is short.
TEST_F(OverlayTest, FullscreenCardKeepsClearOfTitleAndCountdownOnEveryShape) {
  // Portrait, landscape and square. The size is set before Restart so that the scene and overlay
  // are built for it.
  for (const auto [w, h] : {std::pair{540, 1170}, std::pair{1170, 540}, std::pair{800, 800}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    Screen::SetSize(w, h);
    Restart();
    Start(SimulatedAdsMode::Normal);
    Run(10.5);
    ASSERT_TRUE(RunUntil([&] { return sim->IsAdReady(AdFormat::Interstitial, ""); }, 3));
    AdsUtility::ShowInterstitialAds("woodturning_cut_done", [] {});
    Run(0.1);
    ASSERT_TRUE(ads().IsShowingFullscreen());
    auto screenRect = [](const Component& c) { return RectTransform::Of(c.sceneObject()).screenRect(); };
    const auto card = RectOf("Card");
    ASSERT_TRUE(card);
    const Rect title = screenRect(*ads().textTitle), countdown = screenRect(*ads().textCountdown);
    // Screen y grows upwards, so the card's top edge is y + height and must not pass the title's
    // lower edge; half a pixel is allowed for rounding.
    EXPECT_LE(card->y + card->height, title.y + 0.5f) << "below the title";
    EXPECT_GE(card->y, countdown.y + countdown.height - 0.5f) << "above the countdown";
  }
  // The screen size is static and not part of the fixture, so the portrait size is set again for
  // the tests that follow.
  Screen::SetSize(540, 1170);
}

TEST_F(OverlayTest, ClosingBeforeTheEndIsNotOfferedAndAutoCloseTakesTheCardAway) {
  Start(SimulatedAdsMode::Normal, /*autoClose=*/1.0f);
  Run(10.5);
  ASSERT_TRUE(RunUntil([&] { return sim->IsAdReady(AdFormat::Interstitial, ""); }, 3));
  int continued = 0;
  AdsUtility::ShowInterstitialAds("close_shop", [&] { ++continued; });
  // CLOSE appears after 5 s and the advert goes at 6 s, so this stops between the two and the next
  // second passes the end. The callback must run although nobody pressed anything.
  Run(5.5);
  EXPECT_TRUE(RectOf("buttonCloseAd"));
  Run(1);
  EXPECT_FALSE(ads().IsShowingFullscreen());
  EXPECT_FALSE(RectOf("buttonCloseAd"));
  EXPECT_EQ(continued, 1);
}

// An advert that closes by itself a second after offering CLOSE: a tap meant
// for CLOSE, begun at any moment of the advert up to a moment after it has
// gone, reaches nothing beneath it (here a button over the whole screen).
TEST_F(OverlayTest, ATapMeantForCloseNeverLandsBeneathTheAdvert) {
  Start(SimulatedAdsMode::Normal, /*autoClose=*/1.0f);
  Canvas& menu = UiKit::MakeCanvas(*scene, "CanvasMenu", 0);
  Button& beneath = UiKit::MakeButton(*scene, menu.transform(), "buttonBeneath", "", Palette::kWhite, {0.5f, 0.5f},
                                      {0, 0}, {0, 0});
  // Covering the whole screen, the button would count any tap that slipped through, wherever CLOSE
  // stands.
  RectTransform::Of(beneath.sceneObject()).StretchToParent();
  int clicks = 0;
  beneath.onClick.Add([&] { ++clicks; });
  // Returns a bool because a fatal ASSERT cannot be used in a function that returns a value. It
  // waits for the next advert to load, so it can be called again and again.
  auto showAdvert = [&] {
    if (!RunUntil([&] { return sim->IsAdReady(AdFormat::Rewarded, ""); }, 5)) return false;
    AdsUtility::ShowRewardedAds("unlock_log", [] {});
    Frame();
    return ads().IsShowingFullscreen();
  };
  // This first advert is shown only to learn where CLOSE stands, as most taps below are made while
  // the control is not on screen.
  ASSERT_TRUE(showAdvert());
  ASSERT_TRUE(RunUntil([&] { return RectOf("buttonCloseAd").has_value(); }, 6));
  const Vector2 close = RectOf("buttonCloseAd")->center();
  ASSERT_TRUE(RunUntil([&] { return !ads().IsShowing(); }, 3));

  // The advert shows 5 s, offers CLOSE for 1 s, then holds the taps 0.6 s.
  const int lastFrame = static_cast<int>((5 + 1 + AdsOverlay::kGraceSeconds) * 60) - 2;
  // Starts a touch at every fifth frame from 0 to 390, which covers the countdown, the second with
  // CLOSE on offer and the hold afterwards (6.6 s is 396 frames). Each round waits until the
  // advert has let go.
  for (int at = 0; at <= lastFrame; at += 5) {
    SCOPED_TRACE(at);
    ASSERT_TRUE(showAdvert());
    for (int i = 0; i < at; ++i) Frame();
    Input::FingerDown(0, close);
    Frame();
    Frame();  // a finger rests on the glass for a moment
    Input::FingerUp(0, close);
    Frame();
    ASSERT_TRUE(RunUntil([&] { return !ads().IsShowing(); }, 8));
    EXPECT_EQ(clicks, 0);
  }
  // Once the advert has let go, the screen beneath answers again.
  ASSERT_TRUE(Press("buttonBeneath"));
  // Shows that the button does work, without which the zero counts above would prove nothing.
  EXPECT_EQ(clicks, 1);
}

// A touch that began on the advert stays the advert's until it ends, however
// long it is held after the advert closed itself: the game never takes it.
TEST_F(OverlayTest, ATouchBegunOnTheAdvertIsNeverTheGames) {
  Start(SimulatedAdsMode::Normal, /*autoClose=*/1.0f);
  ASSERT_TRUE(RunUntil([&] { return sim->IsAdReady(AdFormat::Rewarded, ""); }, 5));
  AdsUtility::ShowRewardedAds("unlock_log", [] {});
  Run(5.5);
  ASSERT_TRUE(ads().IsShowingFullscreen());
  Input::FingerDown(0, Centre());
  Frame();
  // The touch starts about half a second before the advert closes itself and lasts 180 frames, or
  // 3 s. It therefore outlives the 0.6 s hold by far, and only the finger still being down can
  // keep it claimed.
  for (int i = 0; i < 3 * 60; ++i) {
    Input::FingerMove(0, Centre() + Vector2(0, static_cast<float>(i % 7)));
    Frame();
    ASSERT_TRUE(TouchUtility::TouchedUI(0)) << "frame " << i;
  }
  // The advert itself has gone, yet its screen stays registered for as long as the old touch is
  // held.
  EXPECT_FALSE(ads().IsShowingFullscreen());
  EXPECT_TRUE(ads().IsHoldingTouches());
  EXPECT_EQ(ScreenRegistry::Active()->ShowingNames(), Strings{"AdFullscreen"}) << "it still takes the taps";
  Input::FingerUp(0, Centre());
  Frame();
  EXPECT_FALSE(ads().IsHoldingTouches());
  // A different finger, pressed once the hold has ended, must not inherit the old touch's claim.
  Input::FingerDown(1, Centre());
  Frame();
  EXPECT_FALSE(TouchUtility::TouchedUI(1)) << "a new touch is the game's";
  Input::FingerUp(1, Centre());
  Frame();
}

TEST_F(OverlayTest, OfflineRewardedRequestShowsTheNoticeBannerWithoutTakingTouches) {
  Start(SimulatedAdsMode::Offline);
  Run(3);
  int rewards = 0;
  AdsUtility::ShowRewardedAds("x2_dailybonus", [&] { ++rewards; });
  Frame();
  NotificationView& view = *overlay->notificationView;
  EXPECT_EQ(view.sceneObject().name, "NotificationView");
  ASSERT_TRUE(view.rectTransform->sceneObject().activeInHierarchy());
  EXPECT_EQ(view.textMessage->text, "CHECK YOUR INTERNET");
  EXPECT_EQ(ScreenRegistry::Active()->ShowingNames(), Strings{"NotificationView"});
  EXPECT_FALSE(ads().IsShowingFullscreen());
  // The raycast is made at the banner's own centre while it is showing, so the notice must let
  // touches through.
  EXPECT_FALSE(TouchBlockedAt(view.rectTransform->screenRect().center()));
  // Pops in, lifts, fades and goes.
  Run(1.5);
  EXPECT_FALSE(view.rectTransform->sceneObject().activeInHierarchy());
  EXPECT_TRUE(ScreenRegistry::Active()->ShowingNames().empty());
  // Checked after the notice has gone, so a refused request has had time to show that it grants
  // nothing.
  EXPECT_EQ(rewards, 0);
}

// Nothing is ready here either, but the notice must differ from the offline one, so the player is
// told to wait and not to check the connection.
TEST_F(OverlayTest, RewardedRequestWhileLoadingSaysSo) {
  Start(SimulatedAdsMode::None);
  Run(3);
  AdsUtility::ShowRewardedAds("claimx3", [] {});
  Frame();
  EXPECT_EQ(overlay->notificationView->textMessage->text, "LOADING REWARDED VIDEO");
}

TEST_F(OverlayTest, BannerStripFollowsTheVisibleBannerAtTheBottom) {
  Start(SimulatedAdsMode::Normal);
  EXPECT_FALSE(ads().IsShowingBanner(BannerSlot::Adaptive));
  ASSERT_TRUE(RunUntil([&] { return sim->IsBannerVisible(BannerSlot::Adaptive); }, 4));
  Frame();
  ASSERT_TRUE(ads().IsShowingBanner(BannerSlot::Adaptive));
  EXPECT_FALSE(ads().IsShowingBanner(BannerSlot::Collapsible));
  // Set by the call below; the height is used only once this is true.
  bool ready = false;
  const float height = AdsUtility::GetBannerHeightInPixels(ready);
  ASSERT_TRUE(ready);
  // Kept as a copy, so the same spot can be tested again after the banner is hidden.
  const Rect r = ads().bannerStrips[0]->screenRect();
  EXPECT_NEAR(r.y, 0, 0.5f);
  EXPECT_NEAR(r.height, height, 0.5f);
  EXPECT_NEAR(r.width, Screen::width, 0.5f);
  EXPECT_TRUE(TouchBlockedAt(r.center()));
  EXPECT_TRUE(ScreenRegistry::Active()->ShowingNames().empty()) << "a banner is not a screen";

  AdsUtility::SetBannerVisibility(false);
  Frame();
  EXPECT_FALSE(ads().IsShowingBanner(BannerSlot::Adaptive));
  EXPECT_FALSE(TouchBlockedAt(r.center()));
}

// Covers both starting points: a scene that already has an event system must not gain a second,
// and one without must be given its own. Only the count is checked, not which one remains.
TEST_F(OverlayTest, SceneKeepsOneEventSystem) {
  scene->CreateObject("EventSystem").AddComponent<EventSystem>();
  Start(SimulatedAdsMode::Normal);
  EXPECT_EQ(scene->FindObjectsOfType<EventSystem>(true).size(), 1u);

  Restart();
  Start(SimulatedAdsMode::Normal);
  EXPECT_EQ(scene->FindObjectsOfType<EventSystem>(true).size(), 1u);
}

}  // namespace
}  // namespace ws
