/*
 * Drives the rating prompt frame by frame: the fixture wires a popup to five star images and two
 * buttons, a test picks stars, and the outcome is read from colours, button visibility, the review
 * service and the record's rated flag. Three stars bring up the submit button and leave the
 * service alone, while four or five go straight to it and close the prompt. Clock and scene move
 * together in Seconds, so animations and delays play out just as far as a test steps them. The
 * review service is shared global state, set inside a test and cleared in TearDown.
 */
#include <gtest/gtest.h>

#include <array>

#include "../progress/ProgressFixture.h"
#include "economy/RatePopup.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/LocalReviewService.h"

namespace ws {
namespace {

const Color kGray{0.5f, 0.5f, 0.5f, 1};

class RatePopupTest : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    Launch();
    SceneObject& root = scene.CreateObject("RatePopup");
    root.SetActive(false);
    SceneObject& panel = scene.CreateObject("Main", &root.transform());
    for (int i = 0; i < 5; ++i) {
      auto& star = scene.CreateObject("star", &panel.transform()).AddComponent<Image>();
      star.color = kGray;
      stars[static_cast<size_t>(i)] = &star;
    }
    popup = &root.AddComponent<RatePopup>();
    // The popup's references are wired by hand while its root is inactive, before any test shows
    // it.
    popup->main = &RectTransform::Of(panel);
    for (size_t i = 0; i < 5; ++i) popup->startImages[i] = stars[i];
    popup->submitButton = &scene.CreateObject("submit", &panel.transform());
    popup->laterButton = &scene.CreateObject("later", &panel.transform());
    popup->submitButton->SetActive(false);
  }
  void TearDown() override {
    // The service was a local of the test body and is already destroyed here, so the shared
    // pointer must not outlive the test.
    ReviewService::SetCurrent(nullptr);
    ProgressFixture::TearDown();
  }
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest frame, so 1.1 s gives 66 steps even if the float product
    // falls just short.
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) {
      clock.Advance(1 / 60.0);
      scene.Step(1 / 60.f);
    }
  }
  // Closed: the hide animation has played out.
  bool ClosedAfterItsAnimation() {
    if (!popup->IsShowing()) return false;  // closed at once: no animation seen
    Seconds(0.25f);
    return !popup->IsShowing();
  }
  // Lit means exactly opaque white; the fixture's grey never counts.
  int Lit() const {
    int lit = 0;
    for (Image* s : stars) lit += s->color == Color(1, 1, 1, 1);
    return lit;
  }

  Scene scene{clock};
  std::array<Image*, 5> stars{};
  RatePopup* popup = nullptr;
};

TEST_F(RatePopupTest, FewStarsShowSubmitAndLeaveTheReviewAlone) {
  LocalReviewService review;
  ReviewService::SetCurrent(&review);
  popup->Show();
  popup->SelectStar(3);
  EXPECT_EQ(Lit(), 3);
  EXPECT_EQ(stars[3]->color, kGray);  // unlit stars take the fifth star's first colour
  EXPECT_TRUE(popup->submitButton->activeSelf());
  EXPECT_FALSE(popup->laterButton->activeSelf());
  EXPECT_EQ(review.requests(), 0);
  popup->Submit();
  EXPECT_TRUE(ClosedAfterItsAnimation());
  EXPECT_FALSE(UserData::current->rated);
}

TEST_F(RatePopupTest, FourOrFiveStarsRunTheReviewAndOnlyACompletedOneCounts) {
  struct Case {
    int stars;
    LocalReviewService::Mode mode;
    bool rated;
    int launches;
  };
  for (const Case c : {Case{4, LocalReviewService::Mode::Succeed, true, 1},
                       Case{5, LocalReviewService::Mode::Succeed, true, 1},
                       Case{4, LocalReviewService::Mode::Fail, false, 0}}) {
    SCOPED_TRACE(c.stars);
    // The record is shared by the cases, so a success in one would otherwise carry over into the
    // failing one.
    UserData::current->rated = false;
    LocalReviewService review(c.mode);
    ReviewService::SetCurrent(&review);
    popup->Show();
    popup->SelectStar(c.stars);
    EXPECT_EQ(Lit(), c.stars);
    EXPECT_EQ(review.requests(), 1);
    // A failed review is still requested once but never launched, and it leaves the record
    // unrated.
    EXPECT_EQ(review.launches(), c.launches);
    EXPECT_EQ(UserData::current->rated, c.rated);
    EXPECT_TRUE(ClosedAfterItsAnimation());
  }
}

TEST_F(RatePopupTest, WithoutAReviewServiceTheHappyPlayerIsNotMarkedRated) {
  popup->Show();
  popup->SelectStar(5);
  EXPECT_TRUE(ClosedAfterItsAnimation());
  EXPECT_FALSE(UserData::current->rated);
}

// Each showing starts afresh: no lit star, the later button, no submit.
TEST_F(RatePopupTest, EveryShowingStartsWithTheLaterButtonAndNoStars) {
  popup->Show();
  popup->SelectStar(2);
  ASSERT_TRUE(popup->submitButton->activeSelf());
  popup->Hide();
  // Lets the hide animation end before the next showing is asked for.
  Seconds(0.3f);
  popup->ShowDelayed(1);
  Seconds(1.1f);
  ASSERT_TRUE(popup->IsShowing());
  EXPECT_EQ(Lit(), 0);
  EXPECT_FALSE(popup->submitButton->activeSelf());
  EXPECT_TRUE(popup->laterButton->activeSelf());
}

// Until its delay is over the prompt is not there: nothing of it shows and
// it takes no tap (a tap on the menu's PLAY in that second starts the level).
TEST_F(RatePopupTest, ADelayedPromptIsNotThereBeforeItShows) {
  popup->ShowDelayed(1);
  // 54 frames pass here and 12 more below, so the 60-frame delay ends between the two checks.
  Seconds(0.9f);
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_FALSE(popup->sceneObject().activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(popup->IsShowing());
  // Closed before its time, it never comes.
  popup->Hide();
  Seconds(0.3f);
  popup->ShowDelayed(1);
  Seconds(0.5f);
  popup->Hide();
  // With the half second before Hide this makes 1.5 s, well past the one-second delay.
  Seconds(1);
  EXPECT_FALSE(popup->IsShowing());
}

}  // namespace
}  // namespace ws
