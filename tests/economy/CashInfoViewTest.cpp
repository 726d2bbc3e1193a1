#include <gtest/gtest.h>

#include "../progress/ProgressFixture.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "economy/CashInfoView.h"

namespace ws {
namespace {

class CashInfoViewTest : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    if (!Font::Default(false)) GTEST_SKIP() << "no font on this machine: text has no width";
    Launch();
    SceneObject& canvas = scene.CreateObject("Canvas");
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>();
    SceneObject& root = scene.CreateObject("cashInfo", &canvas.transform());
    view = &root.AddComponent<CashInfoView>();
    SceneObject& text = scene.CreateObject("textCash", &root.transform());
    RectTransform& textRect = RectTransform::Of(text);
    textRect.pivot = {1, 0.5f};  // the number grows to the left
    textRect.anchoredPosition = {200, 0};
    view->textCash = &text.AddComponent<Text>();
    view->textCash->fontSize = 48;
    view->textCash->text = "150";
    RectTransform& coin = RectTransform::Of(scene.CreateObject("coin", &root.transform()));
    view->rectTransformCoin = &coin;
    coinGap = 20;
    coin.anchoredPosition = {200 - view->textCash->preferredWidth() - coinGap, 7};
  }
  float Show(int money) {
    UserData::current->money = money;
    view->UpdateCash();
    return view->rectTransformCoin->anchoredPosition.x;
  }
  // Where the icon sits for a number of this width.
  float IconFor(float width) const { return 200 - width - coinGap; }
  float WidthOf(const char* digits) {
    const std::string keep = view->textCash->text;
    view->textCash->text = digits;
    const float w = view->textCash->preferredWidth();
    view->textCash->text = keep;
    return w;
  }

  ManualClock sceneClock;
  Scene scene{sceneClock};
  CashInfoView* view = nullptr;
  float coinGap = 0;
};

TEST_F(CashInfoViewTest, IconKeepsItsGapToTheNumbersLeftEnd) {
  EXPECT_NEAR(Show(188), IconFor(WidthOf("188")), 1e-3);
  EXPECT_EQ(view->textCash->text, "188");
  EXPECT_EQ(view->rectTransformCoin->anchoredPosition.y, 7) << "height kept";
  EXPECT_NEAR(Show(12345), IconFor(WidthOf("12345")), 1e-3);
}

TEST_F(CashInfoViewTest, SameDigitCountNeverMovesTheIconBackButFewerDigitsDo) {
  const float wide = Show(188);
  // A narrower rendering of the same count of digits keeps the recorded width.
  view->textCash->fontSize = 36;
  EXPECT_FLOAT_EQ(Show(111), wide);
  EXPECT_FLOAT_EQ(Show(100), wide);
  // One digit fewer: placed by the new, narrower width.
  const float narrower = Show(99);
  EXPECT_GT(narrower, wide);
  EXPECT_NEAR(narrower, IconFor(WidthOf("99")), 1e-3);
}

TEST_F(CashInfoViewTest, CurrentIsTheEnabledCounterElseTheFirstFound) {
  EXPECT_EQ(CashInfoView::Current(), view);
  SceneObject& other = scene.CreateObject("otherCash");
  auto& second = other.AddComponent<CashInfoView>();
  EXPECT_EQ(CashInfoView::Current(), &second) << "enabling makes it current";
  scene.Destroy(other);
  sceneClock.Advance(1 / 60.0);
  scene.Step(1 / 60.f);
  EXPECT_EQ(CashInfoView::Current(), view) << "falls back to the one in the scene";
}

// A counter hidden while the coins change (the menu's, during a level) shows
// the record's coins when it is shown again, and a change nobody announced
// shows by the end of the frame.
TEST_F(CashInfoViewTest, ShowsTheRecordsCoinsWheneverItIsVisible) {
  Show(150);
  view->sceneObject().SetActive(false);
  UserData::current->money = 454;
  view->sceneObject().SetActive(true);
  EXPECT_EQ(view->textCash->text, "454");
  EXPECT_EQ(CashInfoView::Current(), view);
  UserData::current->money = 354;
  sceneClock.Advance(1 / 60.0);
  scene.Step(1 / 60.f);
  EXPECT_EQ(view->textCash->text, "354");
}

}  // namespace
}  // namespace ws
