/*
 * Plays a banner's pop-in, lift and fade by stepping a scene at 60 frames a second and reading
 * scale, alpha and height from the banner object. MakeBanner has to run before those readers,
 * which follow the pointer it sets. RunTo counts time from the last Show, so a test that shows a
 * second message sets `elapsed` back to zero. Tweens are held by a process-wide manager and are
 * therefore killed before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "progress/GameUtilsNoti.h"
#include "progress/NotificationView.h"

namespace ws {
namespace {

class NotificationViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    TweenManager::Instance().KillAll();
  }
  void TearDown() override { TweenManager::Instance().KillAll(); }

  NotificationView& MakeBanner() {
    SceneObject& canvas = scene.CreateObject("Canvas");
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>();
    SceneObject& holder = scene.CreateObject("NotificationView", &canvas.transform());
    RectTransform::Of(holder).StretchToParent();
    NotificationView& view = holder.AddComponent<NotificationView>();
    banner = &scene.CreateObject("banner", &holder.transform());
    RectTransform& rt = RectTransform::Of(*banner);
    rt.anchoredPosition = {0, 200};
    rt.sizeDelta = {800, 140};
    view.rectTransform = &rt;
    view.canvasGroup = &banner->AddComponent<CanvasGroup>();
    view.textMessage = &banner->AddComponent<Text>();
    // The view sits on the holder, not on the banner, so it stays active while the banner is
    // hidden and can show it again.
    banner->SetActive(false);
    return view;
  }
  // Runs frames up to `seconds` since the last Show.
  void RunTo(float seconds) {
    // Half a frame of slack absorbs rounding in the running sum. For 0.45 s the loop stops after
    // 27 frames, even if they add up to slightly less.
    while (elapsed + 0.5f * kDt < seconds) {
      clock.Advance(kDt);
      scene.Step(kDt);
      elapsed += kDt;
    }
  }
  float Scale() const { return banner->transform().localScale.x; }
  float Alpha() const { return banner->GetComponent<CanvasGroup>()->alpha; }
  float Y() const { return banner->GetComponent<RectTransform>()->anchoredPosition.y; }

  static constexpr float kDt = 1.0f / 60.0f;
  ManualClock clock;
  Scene scene{clock};
  SceneObject* banner = nullptr;
  float elapsed = 0;
};

TEST_F(NotificationViewTest, PopsInThenLiftsAndFadesOut) {
  NotificationView& view = MakeBanner();
  view.Show("NOT ENOUGH COINS");
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(banner->GetComponent<Text>()->text, "NOT ENOUGH COINS");
  EXPECT_FLOAT_EQ(Scale(), 0.5f);
  EXPECT_FLOAT_EQ(Alpha(), 0);

  RunTo(0.175f);  // half the pop-in
  EXPECT_GT(Scale(), 0.6f);
  EXPECT_LT(Scale(), 1.0f);
  EXPECT_GT(Alpha(), 0.2f);
  EXPECT_LT(Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(Y(), 200);

  RunTo(0.45f);  // popped in; the lift is due now
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_NEAR(Y(), 200, 1e-3f);

  RunTo(0.70f);  // half the lift: the fade eases in by the fourth power
  EXPECT_GT(Y(), 230);
  EXPECT_LT(Y(), 300);
  // Halfway through the fade the eased progress is 0.5 to the fourth power, 0.0625, so alpha has
  // barely dropped while the banner has visibly risen.
  EXPECT_NEAR(Alpha(), 1 - 0.0625f, 0.03f);

  // Brackets the end of the sequence: 0.94 stops after 56 frames, with the banner still shown, and
  // 0.97 after 58, with it hidden.
  RunTo(0.94f);
  EXPECT_TRUE(banner->activeSelf());
  RunTo(0.97f);
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_FLOAT_EQ(Y(), 300);
  EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(NotificationViewTest, SecondMessageRestartsFromTheRememberedStart) {
  NotificationView& view = MakeBanner();
  view.Show("FIRST");
  // Lands in the middle of the lift, so the banner is away from its start when the second message
  // arrives. Taking the current height as the new start would make it climb with each message.
  RunTo(0.8f);
  ASSERT_GT(Y(), 210);
  view.Show("SECOND");
  elapsed = 0;
  EXPECT_EQ(view.startPostiion, Vector2(0, 200));
  EXPECT_FLOAT_EQ(Y(), 200);
  EXPECT_FLOAT_EQ(Scale(), 0.5f);
  EXPECT_EQ(banner->GetComponent<Text>()->text, "SECOND");
  // The first sequence would have ended about 0.15 s after the second Show, well before this
  // point. The second is now halfway through its lift, with alpha near 0.94.
  RunTo(0.7f);  // the first sequence's fade-out must not hide the second
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_GT(Alpha(), 0.9f);
  RunTo(1.0f);
  EXPECT_FALSE(banner->activeSelf());
}

// The first call finds no view and has to return without effect; the second reaches the new one
// through the scene, with no pointer handed over.
TEST_F(NotificationViewTest, ShowNotiNeedsABannerInTheScene) {
  GameUtils::ShowNoti("CHECK YOUR INTERNET");
  EXPECT_EQ(scene.FindObjectOfType<NotificationView>(true), nullptr) << "no banner is made on demand";
  MakeBanner();
  GameUtils::ShowNoti("CHECK YOUR INTERNET");
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(banner->GetComponent<Text>()->text, "CHECK YOUR INTERNET");
}

}  // namespace
}  // namespace ws
