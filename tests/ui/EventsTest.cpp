/*
 * Sends simulated touches and wheel turns to small UI scenes and checks which control reacts and
 * how. A test builds canvases and controls, presses, moves or taps at screen points through the
 * fixture, and then reads click counters, control values and transforms. Frames are run where a
 * press look, a flick or a spring needs time to settle. The last part checks ScreenRectOf, which
 * gives the visible part of a control that can be pressed, or nothing, by tapping the centre of
 * what it returned.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace ws::testing {
namespace {

// At 1080 x 2340 the canvas scale is 1: canvas units are pixels.
constexpr Vector2 kCentre{540, 1170};

class EventsTest : public UiTest {
 protected:
  // The Image gives the button a face that touches can hit. The click handler keeps a reference to
  // the counter, so the counter must live as long as the button can be clicked.
  Button& MakeButton(const std::string& name, SceneObject& parent, const RectDef& d, int& clicks) {
    SceneObject& o = MakeRect(name, parent, d);
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    b.onClick.Add([&clicks] { ++clicks; });
    return b;
  }
};

TEST_F(EventsTest, TouchGoesToTheTopmostTargetByCanvasOrderThenHierarchy) {
  SceneObject& overlay = MakeCanvas("Overlay", 5);  // created first, drawn last
  SceneObject& base = MakeCanvas("Base", 0);
  int a = 0, b = 0;
  MakeButton("a", base, {.size = {400, 400}}, a);
  MakeButton("b", base, {.size = {200, 200}}, b);  // later sibling: on top of a
  SceneObject& cover = MakeRect("cover", overlay, {.size = {100, 100}});
  Image& coverImage = cover.AddComponent<Image>();
  // Drawn on top but not a touch target, so the first two taps must pass through it to the base
  // canvas.
  coverImage.raycastTarget = false;

  Tap(kCentre);
  // 150 to the right is outside b, which reaches 100 from the centre, but inside a, which reaches
  // 200.
  Tap(kCentre + Vector2(150, 0));
  EXPECT_EQ(b, 1);
  EXPECT_EQ(a, 1);

  coverImage.raycastTarget = true;  // now the overlay catches the centre
  Down(kCentre);
  // Asked between Down and Up, while pointer 0 is still on the screen.
  EXPECT_TRUE(events->IsPointerOverGameObject(0));
  Up(kCentre);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(events->Raycast(kCentre), &coverImage);
  EXPECT_EQ(events->Raycast({10, 10}), nullptr);
  Down({10, 10});
  EXPECT_FALSE(events->IsPointerOverGameObject(0));
  Up({10, 10});
}

TEST_F(EventsTest, NestedCanvasWithItsOwnOrderSortsAsItsOwnLayer) {
  SceneObject& base = MakeCanvas("Base", 0);
  SceneObject& middle = MakeCanvas("Middle", 5);
  int nested = 0, covered = 0;
  MakeButton("covered", middle, {.size = {300, 300}}, covered);
  // A child of the base canvas that fills it; its button lies wholly within the covered one, so
  // the sorting decides who gets the tap.
  SceneObject& popup = MakeRect("popup", base, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  Canvas& popupCanvas = popup.AddComponent<Canvas>();
  MakeButton("nested", popup, {.size = {200, 200}}, nested);

  Tap(kCentre);
  EXPECT_EQ(covered, 1) << "without its own order the popup is part of the base layer";
  // Both lines matter: the order of 10 beats the 5 of the middle canvas once the nested canvas
  // sorts by itself.
  popupCanvas.overrideSorting = true;
  popupCanvas.sortingOrder = 10;
  Tap(kCentre);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(covered, 1);
}

TEST_F(EventsTest, ReleasingOffTheButtonIsNoClick) {
  SceneObject& canvas = MakeCanvas("Canvas");
  int clicks = 0;
  MakeButton("b", canvas, {.size = {200, 200}}, clicks);
  Down(kCentre);
  // Ends 300 beyond the button's right edge, in 4 steps, so the button sees the finger leave
  // before the release.
  MoveTo(kCentre, kCentre + Vector2(400, 0), 4);
  Up(kCentre + Vector2(400, 0));
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventsTest, CanvasGroupsLetTouchesThroughOrSwitchControlsOff) {
  SceneObject& base = MakeCanvas("Base", 0);
  SceneObject& popup = MakeCanvas("Popup", 1);
  int clicks = 0;
  SceneObject& holder = MakeRect("holder", base, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  Button& button = MakeButton("b", holder, {.size = {200, 200}}, clicks);
  // Fills a canvas of higher order, so it lies over the button wherever the tap goes.
  SceneObject& shade = MakeRect("shade", popup, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  shade.AddComponent<Image>();
  CanvasGroup& shadeGroup = shade.AddComponent<CanvasGroup>();

  Tap(kCentre);
  EXPECT_EQ(clicks, 0) << "the popup's shade blocks";
  shadeGroup.blocksRaycasts = false;
  Tap(kCentre);
  EXPECT_EQ(clicks, 1) << "a group that does not block lets the touch through";

  // Set on the parent, to show that a group switches off the controls below it while the button's
  // own flag is untouched.
  CanvasGroup& holderGroup = holder.AddComponent<CanvasGroup>();
  holderGroup.interactable = false;
  EXPECT_FALSE(button.IsInteractable());
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  // The shade no longer blocks, so this hit comes from the disabled button; touches must not fall
  // through it to whatever lies behind.
  EXPECT_NE(events->Raycast(kCentre), nullptr) << "a non-interactable group still catches touches";
}

TEST_F(EventsTest, PressedButtonSinksOntoItsLipAndClickPlaysTheSound) {
  SceneObject& canvas = MakeCanvas("Canvas");
  int clicks = 0, sounds = 0;
  Button& b = MakeButton("b", canvas, {.size = {300, 120}}, clicks);
  Image& image = *b.GetComponent<Image>();
  image.lipHeight = 6;
  // Shared by all buttons, not owned by this one.
  Button::clickSound = [&sounds] { ++sounds; };
  RectTransform& rt = RectTransform::Of(b.sceneObject());

  Down(kCentre);
  // Gives the press animation time to finish; the checks below expect its end values.
  Frame(10);
  EXPECT_FLOAT_EQ(b.pressAmount(), 1);
  EXPECT_FLOAT_EQ(rt.visualScale, 0.96f);
  // The face drops by exactly the lip height of 6, which is why the lip is then fully hidden.
  EXPECT_FLOAT_EQ(rt.visualOffset.y, -6);
  EXPECT_FLOAT_EQ(image.lipPress, 1);
  EXPECT_EQ(rt.sizeDelta, Vector2(300, 120)) << "the press look leaves the layout alone";
  Up(kCentre);
  Frame(10);
  EXPECT_FLOAT_EQ(rt.visualScale, 1);
  EXPECT_FLOAT_EQ(rt.visualOffset.y, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sounds, 1);
  // The function holds a reference to a local counter, so it must be cleared before the test
  // returns or a later click would write to a dead variable.
  Button::clickSound = nullptr;
}

// A 600 wide view over a 1500 wide row of six buttons, placed every 250. The content can therefore
// move from 0 at the start to 600 - 1500 = -900 at the end.
class ScrollTest : public EventsTest {
 protected:
  void SetUp() override {
    // Must run first, as the base fixture prepares what the helpers below use.
    EventsTest::SetUp();
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& view = MakeRect("view", canvas, {.size = {600, 200}});
    view.AddComponent<Image>();
    view.AddComponent<RectMask2D>();
    scroll = &view.AddComponent<ScrollRect>();
    // Anchored and pivoted at its left middle, so anchoredPosition.x is 0 when the row's start
    // meets the view's left edge.
    SceneObject& content = MakeRect("content", view, {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .pivot = {0, 0.5f}, .size = {1500, 200}});
    scroll->content = &RectTransform::Of(content);
    for (int i = 0; i < 6; ++i)
      buttons[i] = &MakeButton("chisel" + std::to_string(i), content,
                               {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .pivot = {0, 0.5f},
                                .position = {250.0f * i, 0}, .size = {200, 200}},
                               clicks[i]);
  }
  // Taken from the current screen rect, so the answer moves as the list scrolls; keep a copy when
  // a fixed start point is needed.
  Vector2 CentreOf(int i) { return RectTransform::Of(buttons[i]->sceneObject()).screenRect().center(); }
  float ContentX() { return scroll->content->anchoredPosition.x; }

  ScrollRect* scroll = nullptr;
  Button* buttons[6] = {};
  int clicks[6] = {};
};

TEST_F(ScrollTest, TapClicksButDragScrollsWithInertiaWithinBounds) {
  Tap(CentreOf(1));
  EXPECT_EQ(clicks[1], 1);

  const Vector2 from = CentreOf(1);
  Down(from);
  MoveTo(from, from - Vector2(300, 0), 10);
  // The full 300 must arrive within half a unit, so no distance may be lost before the drag is
  // recognised.
  EXPECT_NEAR(ContentX(), -300, 0.5f) << "the content follows the finger";
  EXPECT_FALSE(buttons[1]->isPressed()) << "the drag took the touch from the button";
  Up(from - Vector2(300, 0));
  // The button travelled with the finger and is still under it at release. That no click follows
  // is due to the drag, not to letting go elsewhere.
  EXPECT_EQ(clicks[1], 1);

  const float released = ContentX();
  Frame(5);
  EXPECT_LT(ContentX(), released - 1) << "a flick carries on";
  // Long enough for the flick to die down; the next ten frames then have to leave the position
  // unchanged.
  Frame(240);
  const float rest = ContentX();
  Frame(10);
  EXPECT_FLOAT_EQ(ContentX(), rest) << "and comes to rest";
  EXPECT_GE(rest, -900.0f - 0.5f);
  EXPECT_LE(rest, 0.0f);
}

TEST_F(ScrollTest, PullPastTheStartStretchesThenSpringsBack) {
  const Vector2 from = CentreOf(0);
  Down(from);
  MoveTo(from, from + Vector2(300, 0), 10);
  EXPECT_GT(ContentX(), 0);
  // The content must move, but by less than the finger's 300.
  EXPECT_LT(ContentX(), 300) << "pulling past the end meets resistance";
  Up(from + Vector2(300, 0));
  // After release the spring needs time to bring the content back to 0.
  Frame(120);
  EXPECT_NEAR(ContentX(), 0, 0.5f);
  for (int c : clicks) EXPECT_EQ(c, 0);
}

TEST_F(ScrollTest, TheWheelScrollsTheListUnderThePointerWithinBounds) {
  const float scale = RectTransform::Of(buttons[1]->sceneObject()).canvas()->scaleFactor();
  // Wheel distances are in screen pixels, hence the division by the canvas scale in the check.
  events->Scroll(CentreOf(1), {0, 2 * 60.0f});
  EXPECT_NEAR(ContentX(), -120 / scale, 0.5f) << "away from the user shows what lies further on";
  // Far more than the row is long: unlike a drag, the wheel stops at the limit with no stretch to
  // wait for.
  events->Scroll(CentreOf(1), {0, -100000});
  EXPECT_NEAR(ContentX(), 0, 0.5f) << "held at the start";
  events->Scroll(CentreOf(1), {0, 100000});
  EXPECT_NEAR(ContentX(), -900, 0.5f) << "held at the end";
  // Outside the view. Had it counted, the list would have moved from -900 to -780.
  events->Scroll({5, 5}, {0, -120});
  EXPECT_NEAR(ContentX(), -900, 0.5f) << "a wheel elsewhere leaves it";
}

TEST_F(EventsTest, SliderFollowsTheFinger) {
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& so = MakeRect("slider", canvas, {.size = {800, 60}});
  so.AddComponent<Image>();
  Slider& slider = so.AddComponent<Slider>();
  SceneObject& fill = MakeRect("fill", so, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  // Keeps the fill from catching touches meant for the slider below it.
  fill.AddComponent<Image>().raycastTarget = false;
  slider.fillRect = &RectTransform::Of(fill);
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  std::vector<float> seen;
  slider.onValueChanged.Add([&seen](float v) { seen.push_back(v); });

  const float left = kCentre.x - 400;
  Down({left + 80, kCentre.y});  // 10 %
  // 80 of 800 pixels is 10 % of the range up to 10.
  EXPECT_FLOAT_EQ(slider.value(), 1);
  // The drift of 40 leaves the slider, which reaches 30 above its middle, so the control has to
  // keep a finger that started on it.
  MoveTo({left + 80, kCentre.y}, {left + 600, kCentre.y + 40}, 8);  // 75 %, drifting up
  Up({left + 600, kCentre.y + 40});
  // 75 % is 7.5, and whole numbers round it to 8.
  EXPECT_FLOAT_EQ(slider.value(), 8);
  // The fill shows the rounded value, 8 of 10, not the finger's 0.75.
  EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.8f);
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.back(), 8);
  MoveTo({left + 600, kCentre.y}, {left + 2000, kCentre.y}, 2);  // finger up: nothing changes
  EXPECT_FLOAT_EQ(slider.value(), 8);
}

TEST_F(EventsTest, ToggleFlipsAndShowsItsMark) {
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& to = MakeRect("toggle", canvas, {.size = {120, 120}});
  to.AddComponent<Image>();
  Toggle& toggle = to.AddComponent<Toggle>();
  SceneObject& mark = MakeRect("mark", to, {.size = {60, 60}});
  toggle.checkGraphic = &mark.AddComponent<Image>();
  // Starts true, so the check for false proves that the handler ran.
  bool last = true;
  toggle.onValueChanged.Add([&last](bool on) { last = on; });
  Frame();
  // The mark lies over the centre, so this tap lands on the mark's image and must still reach the
  // toggle around it. The second tap finds the mark hidden and hits the toggle's own face.
  Tap(kCentre);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(last);
  EXPECT_FALSE(mark.activeSelf());
  Tap(kCentre);
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(mark.activeSelf());
}

// ---------------------------------------------------------------- ScreenRectOf

struct RectOfCase {
  const char* name;
  // Receives the fixture too, for cases that have to add objects to the scene.
  std::function<void(SceneObject& canvas, SceneObject& button, UiTest& t)> change;
  bool visible;
};

class ScreenRectOfTest : public EventsTest, public ::testing::WithParamInterface<RectOfCase> {};

TEST_P(ScreenRectOfTest, OnlyVisibleInteractableUncoveredElements) {
  SceneObject& canvas = MakeCanvas("Canvas");
  int clicks = 0;
  Button& b = MakeButton("buttonSettings", canvas, {.size = {200, 100}}, clicks);
  GetParam().change(canvas, b.sceneObject(), *this);
  const auto r = events->ScreenRectOf(b.sceneObject());
  EXPECT_EQ(r.has_value(), GetParam().visible);
  // Skipped when a rect came back against expectation; the check above has already reported that.
  if (r && GetParam().visible) {
    // A press at the centre of what was returned clicks it.
    Tap(r->center());
    EXPECT_EQ(clicks, 1);
  }
}

// For half_off_screen the button spans x 1000 to 1200 on a 1080 wide screen. Its own centre at
// 1100 is beyond the edge, while the visible part, 1000 to 1080, has its centre at 1040.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenRectOfTest,
    ::testing::Values(
        RectOfCase{"visible", [](SceneObject&, SceneObject&, UiTest&) {}, true},
        RectOfCase{"inactive_parent", [](SceneObject& c, SceneObject&, UiTest&) { c.SetActive(false); }, false},
        RectOfCase{"not_interactable", [](SceneObject&, SceneObject& b, UiTest&) { b.GetComponent<Button>()->interactable = false; }, false},
        RectOfCase{"group_transparent", [](SceneObject& c, SceneObject&, UiTest&) { c.AddComponent<CanvasGroup>().alpha = 0; }, false},
        RectOfCase{"group_not_blocking", [](SceneObject& c, SceneObject&, UiTest&) { c.AddComponent<CanvasGroup>().blocksRaycasts = false; }, false},
        RectOfCase{"off_screen", [](SceneObject&, SceneObject& b, UiTest&) { RectTransform::Of(b).anchoredPosition = {2000, 0}; }, false},
        RectOfCase{"half_off_screen", [](SceneObject&, SceneObject& b, UiTest&) { RectTransform::Of(b).anchoredPosition = {560, 0}; }, true},
        RectOfCase{"covered_by_popup",
                   [](SceneObject&, SceneObject&, UiTest& t) {
                     // Built by hand through the fixture's scene, since the function is not a
                     // member of the test. Order 3 and the stretched shade put an image over the
                     // whole button.
                     SceneObject& popup = t.scene.CreateObject("popup");
                     RectTransform::Of(popup);
                     popup.AddComponent<Canvas>().sortingOrder = 3;
                     SceneObject& shade = t.scene.CreateObject("shade", &popup.transform());
                     RectTransform::Of(shade).StretchToParent();
                     shade.AddComponent<Image>();
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollTest, ScreenRectOfIsCutByTheViewportMask) {
  // Buttons 0, 1 are inside the 600-wide view, 2 straddles its edge, 3 is beyond.
  const Rect view = RectTransform::Of(scroll->sceneObject()).screenRect();
  // The view spans x 240 to 840 and button 2 spans 740 to 940, so 100 of its 200 remain, with the
  // centre at 790.
  const auto r2 = events->ScreenRectOf(buttons[2]->sceneObject());
  ASSERT_TRUE(r2);
  EXPECT_NEAR(r2->max().x, view.max().x, 0.01f);
  EXPECT_NEAR(r2->width, 100, 0.01f);
  // Button 3 starts at 990, past the view's edge: on the screen in part, but wholly cut off by the
  // mask.
  EXPECT_FALSE(events->ScreenRectOf(buttons[3]->sceneObject()));
  Tap(r2->center());
  EXPECT_EQ(clicks[2], 1);
}

}  // namespace
}  // namespace ws::testing
