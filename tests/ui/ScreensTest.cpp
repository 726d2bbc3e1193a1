/*
 * Checks how showing screens are ordered, searched and dumped, and how a popup shows, hides and
 * animates. The screen tests build canvases and rects by hand, put a screen component on some of
 * the rects and then query the registry system of the same scene. The popup tests share one
 * inactive popup made in SetUp, and move its animations on by running frames of 1/60 s. A check
 * made without a frame in between therefore sees what a call did at once.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopupUI.h"
#include "engine/ui/ScreenRegistry.h"
#include "engine/ui/ScreenUI.h"
#include "engine/ui/Text.h"

namespace ws::testing {
namespace {

// Overrides Dump to write a state. The plain ScreenViews in the first test add nothing to the
// registry's dump, so only a screen like this one gets an entry there.
class StatefulScreen : public ScreenView {
 public:
  int count = 0;
  void Dump(nlohmann::ordered_json& out) const override { out["count"] = count; }
};

class ScreensTest : public UiTest {
 protected:
  ScreenRegistry& registry() { return scene.System<ScreenRegistry>(); }
  using Names = std::vector<std::string>;
};

// Top is made first but has sorting order 20, so both screens on Bottom, with order 5, come before
// Menu. On Bottom itself, Cut precedes Hud because it was made first.
TEST_F(ScreensTest, ShowingScreensComeBottomFirstByCanvasThenByMaking) {
  SceneObject& top = MakeCanvas("Top", 20);
  SceneObject& bottom = MakeCanvas("Bottom", 5);
  SceneObject& menu = MakeRect("Menu", top, {});
  menu.AddComponent<ScreenView>();
  SceneObject& cut = MakeRect("Cut", bottom, {});
  cut.AddComponent<ScreenView>();
  SceneObject& hud = MakeRect("Hud", bottom, {});
  hud.AddComponent<StatefulScreen>().count = 3;
  SceneObject& hidden = MakeRect("Hidden", top, {});
  hidden.AddComponent<ScreenView>().Hide();

  EXPECT_EQ(registry().ShowingNames(), (Names{"Cut", "Hud", "Menu"}));
  // Cut and Menu are showing too, yet have no entry, because they dump no state.
  EXPECT_EQ(registry().DumpStates(), (nlohmann::ordered_json{{"Hud", {{"count", 3}}}}));
  cut.GetComponent<ScreenView>()->Hide();
  hidden.GetComponent<ScreenView>()->Show();
  // Hidden was made after Menu on the same canvas, so once shown it takes the last place.
  EXPECT_EQ(registry().ShowingNames(), (Names{"Hud", "Menu", "Hidden"}));
}

TEST_F(ScreensTest, ElementsAreFoundOnShowingScreensTopFirst) {
  SceneObject& low = MakeRect("Low", MakeCanvas("A", 1), {});
  low.AddComponent<ScreenView>();
  SceneObject& lowButton = MakeRect("buttonOk", low, {});
  SceneObject& high = MakeRect("High", MakeCanvas("B", 2), {});
  high.AddComponent<ScreenView>();
  SceneObject& highButton = MakeRect("buttonOk", high, {});
  MakeRect("buttonLoose", MakeCanvas("C", 3), {});  // on no screen

  // Both buttons qualify by name, and canvas order 2 beats order 1.
  EXPECT_EQ(registry().FindOnScreen("buttonOk"), &highButton);
  high.GetComponent<ScreenView>()->Hide();
  EXPECT_EQ(registry().FindOnScreen("buttonOk"), &lowButton);
  EXPECT_EQ(registry().FindOnScreen("buttonLoose"), nullptr);
  // The screen Low still shows here, but an inactive element on it does not count as found.
  lowButton.SetActive(false);
  EXPECT_EQ(registry().FindOnScreen("buttonOk"), nullptr);
}

// What a player reads, screen by screen: a caption goes by its element's
// name, texts of one name are listed in order, hidden and blank ones are not,
// a screen inside another keeps its own texts, and a text on no screen goes
// by its canvas.
TEST_F(ScreensTest, VisibleTextsAreListedByScreenAndName) {
  // Hands back the Text so that the caller can fade it or reach its object to switch it off.
  auto label = [&](SceneObject& parent, const std::string& name, const std::string& text) -> Text& {
    Text& t = MakeRect(name, parent, {}).AddComponent<Text>();
    t.text = text;
    return t;
  };
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& menu = MakeRect("Menu", canvas, {});
  menu.AddComponent<ScreenView>();
  SceneObject& counter = MakeRect("cashInfoView", menu, {});
  label(counter, "textCash", "454");
  SceneObject& play = MakeRect("buttonPlay", menu, {});
  // The text's own object is called "Label", but the dump lists it under the button's name. The
  // text in cashInfoView keeps its own name, textCash.
  label(play, "Label", "PLAY");
  for (const char* price : {"260", "", "280"}) label(MakeRect("card", menu, {}), "textPrice", price);
  // Three ways to be unseen follow: a colour with alpha 0, an inactive object, and a parent group
  // with alpha 0. None of them may leave even an empty key in the dump.
  label(menu, "textFaded", "GONE").color.a = 0;
  label(menu, "textOff", "OFF").sceneObject().SetActive(false);
  SceneObject& grouped = MakeRect("grouped", menu, {});
  grouped.AddComponent<CanvasGroup>().alpha = 0;
  label(grouped, "textInGroup", "HIDDEN");
  // The popup lies inside Menu in the hierarchy but is a screen itself, so its title must appear
  // under Offers and not under Menu.
  SceneObject& popup = MakeRect("Offers", menu, {});
  popup.AddComponent<ScreenView>();
  label(popup, "textTitle", "CHOOSE A PIECE");
  label(MakeRect("hud", canvas, {}), "textCash", "300");  // on no screen

  using J = nlohmann::ordered_json;
  // An ordered_json object compares its keys in order, so this also fixes the order of the screens
  // and of the names within each.
  EXPECT_EQ(registry().DumpTexts(),
            (J{{"Menu", {{"textCash", {"454"}}, {"buttonPlay", {"PLAY"}}, {"textPrice", {"260", "280"}}}},
               {"Offers", {{"textTitle", {"CHOOSE A PIECE"}}}},
               {"Canvas", {{"textCash", {"300"}}}}}));
  popup.GetComponent<ScreenView>()->Hide();
  EXPECT_FALSE(registry().DumpTexts().contains("Offers"));
}

class PopupTest : public ScreensTest {
 protected:
  // The base SetUp has to come first, since it resets the time, the tweens and the screen size.
  // The popup is switched off last, so each test starts with it hidden.
  void SetUp() override {
    ScreensTest::SetUp();
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& root = MakeRect("Popup", canvas, {});
    popup = &root.AddComponent<PopupUI>();
    group = &root.AddComponent<CanvasGroup>();
    background = &MakeRect("Background", root, {}).AddComponent<Image>();
    panel = &RectTransform::Of(MakeRect("Panel", root, {}));
    root.SetActive(false);
  }
  // These point at parts of the fixture's scene and are set anew for each test.
  PopupUI* popup = nullptr;
  CanvasGroup* group = nullptr;
  Image* background = nullptr;
  RectTransform* panel = nullptr;
  float Scale() const { return panel->transform().localScale.x; }
  // Rounds to the nearest whole frame: 0.1 s gives 6 frames and 0.15 s gives 9. Plain truncation
  // could lose a frame to float error.
  void Seconds(float s) { Frame(static_cast<int>(s * 60 + 0.5f)); }
};

// No frame runs in this test, so the state and both callbacks must follow within the calls
// themselves.
TEST_F(PopupTest, ShowAndHideRunTheirNoticesAtOnce) {
  int shown = 0, hidden = 0;
  popup->OnShown = [&] { ++shown; };
  popup->OnHidden = [&] { ++hidden; };
  popup->Show();
  EXPECT_TRUE(popup->IsShowing());
  EXPECT_EQ(registry().ShowingNames(), Names{"Popup"});
  popup->Hide();
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);
}

// The checks fall after 6, 15 and 27 frames. Input is still held at the first, and is let through
// at the second with the group opaque and the background at the 0.9 passed in. The panel's scale
// is checked for its full size only at the third.
TEST_F(PopupTest, ShowAnimationHoldsInputUntilTheGroupIsOpaque) {
  group->alpha = 0;
  popup->PlayShowAnimation(panel, group, background, 0.9f);
  EXPECT_TRUE(popup->IsShowing());
  EXPECT_FLOAT_EQ(Scale(), 0.8f);
  EXPECT_FLOAT_EQ(background->color.a, 0);
  EXPECT_FALSE(group->interactable);
  Seconds(0.1f);
  EXPECT_FALSE(group->interactable);
  EXPECT_GT(Scale(), 0.8f);
  Seconds(0.15f);
  EXPECT_TRUE(group->interactable);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_NEAR(background->color.a, 0.9f, 1e-5f);
  Seconds(0.2f);
  EXPECT_NEAR(Scale(), 1.0f, 1e-5f);
}

// After 9 frames the group and background are already clear while the popup is still active; only
// the shrinking panel keeps it up. By frame 15 it is inactive, with the panel left at scale 0.85.
TEST_F(PopupTest, HideAnimationDeactivatesWhenThePanelHasShrunk) {
  popup->Show();
  popup->PlayHideAnimation(panel, group, background);
  EXPECT_FALSE(group->interactable);
  EXPECT_FLOAT_EQ(background->color.a, 0.75f);
  Seconds(0.15f);
  EXPECT_TRUE(popup->IsShowing()) << "still shrinking";
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(background->color.a, 0);
  Seconds(0.1f);
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_TRUE(group->interactable) << "input let through again";
  EXPECT_NEAR(Scale(), 0.85f, 1e-5f);
}

}  // namespace
}  // namespace ws::testing
