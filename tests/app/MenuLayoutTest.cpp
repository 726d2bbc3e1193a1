/*
 * Starts the whole game headless in a window of a given shape and measures where things land on
 * screen, with rectangles rather than pictures. One host lives through the test: it runs past
 * loading, and the log is checked against the menu before and after the banner takes its strip.
 * Then the top controls and two pairs of popups are measured. These parts build on the state the
 * earlier ones left, so their order matters. The screen size and the reserved strip are static
 * state outside the host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/GameHost.h"
#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "economy/DailyBonusView.h"
#include "economy/RewardChestPopup.h"
#include "economy/SettingView.h"
#include "economy/SharedPopupManager.h"
#include "menu/GameFlow.h"

namespace ws {
namespace {

struct Shape {
  int width, height;
};

class MenuLayoutTest : public ::testing::TestWithParam<Shape> {};

// The box on screen around the mesh of `o`, pixels from the bottom-left.
Rect ScreenBox(const SceneObject& o, const Camera& camera) {
  const Matrix4x4 toWorld = o.transform().localToWorldMatrix();
  // Inverted start values, so the first vertex sets both corners. A mesh without vertices would
  // give a width of -2e9, which the caller's check for a width above 0 catches.
  Vector2 lo(1e9f), hi(-1e9f);
  for (const Vector3& v : o.GetComponent<MeshFilter>()->mesh->vertices) {
    const Vector3 s = camera.WorldToScreenPoint(Vector3(toWorld * Vector4(v, 1)));
    lo = glm::min(lo, Vector2(s));
    hi = glm::max(hi, Vector2(s));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The menu's log, from launch, at phone, landscape and square window shapes:
// the title above it and the buttons below it (every mode's) leave it in view.
TEST_P(MenuLayoutTest, TheLogShowsClearOfTheTitleAndTheButtons) {
  const Shape shape = GetParam();
  // The width keeps the shapes' folders apart within one process; two shapes of equal width would
  // get the same name.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("woodshop-menu-" + std::to_string(getpid()) + "-" + std::to_string(shape.width));
  std::filesystem::remove_all(dir);
  AppOptions options;
  options.headless = true;
  options.dataDir = dir.string();
  Screen::SetSize(shape.width, shape.height);
  {
    // The inner block destroys the host before its data folder is removed.
    GameHost host(options);
    ASSERT_TRUE(host.Start());
    // At most 900 frames, 15 seconds of game time; the assertion after it tells a finished load
    // from a timeout.
    for (int i = 0; i < 60 * 15 && host.scene().Find("LoadingView"); ++i) host.Frame(1.0f / 60.0f);
    ASSERT_FALSE(host.scene().Find("LoadingView")) << "the menu came up";
    SceneObject* log = host.scene().Find("MenuLog");
    SceneObject* camera = host.scene().Find("MenuCamera");
    ASSERT_TRUE(log && camera && camera->GetComponent<Camera>());
    auto check = [&](const char* when) {
      SCOPED_TRACE(when);
      // Measured anew on each call, since the view may differ once the banner is up.
      const Rect wood = ScreenBox(*log, *camera->GetComponent<Camera>());
      EXPECT_GT(wood.width, 0);
      EXPECT_GE(wood.x, 0) << "the log is in view";
      EXPECT_LE(wood.x + wood.width, shape.width);
      EXPECT_GE(wood.y, 0);
      EXPECT_LE(wood.y + wood.height, shape.height);
      for (const char* name : {"textTitle", "glow", "buttonWoodturning", "buttonCollection", "buttonDailyBonus",
                               "buttonShop", "buttonWoodcarve", "buttonWoodlaser", "lockTag"}) {
        SceneObject* o = host.scene().Find(name);
        ASSERT_TRUE(o) << name;
        const Rect r = RectTransform::Of(*o).screenRect();
        // Only a vertical gap counts, so a button beside the log fails too. Half a pixel of
        // overlap is allowed: with the log's bottom at 400, a button whose top is at 400.4 passes
        // and one at 401 fails.
        const bool apart = r.y + r.height <= wood.y + 0.5f || wood.y + wood.height <= r.y + 0.5f;
        EXPECT_TRUE(apart) << name << " covers the log";
      }
    };
    check("no banner yet");
    // Controls a finger can hit: in a landscape window too, near the size the
    // same screen turned upright gives them (140 units of 2340 there).
    const float upright = std::min(std::min(shape.width, shape.height) / 1080.0f,
                                   std::max(shape.width, shape.height) / 2340.0f);
    for (const char* name : {"buttonSettings", "buttonVibration", "buttonCollection", "buttonDailyBonus"}) {
      const float pixels = RectTransform::Of(*host.scene().Find(name)).screenRect().height;
      // For 1170x540 `upright` is min(0.5, 0.5), so the least height is 49 pixels; for 800x800 it
      // is 800 / 2340, about 0.342, which gives 33.5.
      EXPECT_GE(pixels, 0.7f * 140 * upright) << name;
    }
    for (int i = 0; i < 60 * 20 && SafeArea::reservedBottomPixels <= 0; ++i) host.Frame(1.0f / 60.0f);
    ASSERT_GT(SafeArea::reservedBottomPixels, 0) << "the banner came up";
    // The loop stops as soon as the strip is reserved; one more frame runs with it in place before
    // the layout is measured.
    host.Frame(1.0f / 60.0f);
    check("over the banner");
    // The banner keeps its proportion to the menu: about 169 of its units high, whatever the shape.
    const float scale = host.scene().Find("CanvasMenu")->GetComponent<Canvas>()->scaleFactor();
    // Dividing by the canvas scale turns pixels into menu units: at a scale of 0.5, strips of 82.5
    // to 86.5 pixels pass.
    EXPECT_NEAR(SafeArea::reservedBottomPixels / scale, 169, 4);

    // The menu's controls at the top stand apart.
    auto overlap = [](const Rect& a, const Rect& b) {
      // Strict comparisons, so rectangles that merely touch do not overlap.
      return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    // Popups have children named textTitle and cashInfoView as well, so the search starts from the
    // menu's own transform.
    Transform& menu = host.scene().Find("MainMenuView")->transform();
    for (const char* button : {"buttonDailyBonus", "buttonShop"}) {
      SCOPED_TRACE(button);
      const Rect corner = RectTransform::Of(*host.scene().Find(button)).screenRect();
      for (const char* name : {"buttonSettings", "cashInfoView", "buttonVibration"})
        EXPECT_FALSE(overlap(corner, RectTransform::Of(menu.Find(name)->sceneObject()).screenRect())) << name;
      // The title as drawn, not its box, which is wider than the word.
      Text& title = *menu.Find("textTitle")->Find("Label")->sceneObject().GetComponent<Text>();
      Rect drawn = RectTransform::Of(title.sceneObject()).screenRect();
      // The corner button is taken as 140 units wide, which yields the scale.
      const float pixelsPerUnit = corner.width / 140;
      // A preferred width of 600 at font size 100, applied at 80 and 0.5 pixels per unit, is drawn
      // 240 pixels wide.
      const float width = title.preferredWidth() * title.appliedFontSize() / title.fontSize * pixelsPerUnit;
      // Centres the word in its box, and needs the box's width before the next line overwrites it:
      // a box at 100, 400 wide, with a 240 pixel word gives 180.
      drawn.x += (drawn.width - width) / 2;
      drawn.width = width;
      EXPECT_FALSE(overlap(corner, drawn)) << "the title";
    }
    // The bonus and the chest fit the window, their coin counters clear of their panels.
    SharedPopupManager::Get<DailyBonusView>()->Show();
    SharedPopupManager::Get<RewardChestPopup>()->Show();
    for (int i = 0; i < 90; ++i) host.Frame(1.0f / 60.0f);
    for (const char* popup : {"DailyBonusView", "RewardChestPopup"}) {
      SCOPED_TRACE(popup);
      Transform& root = host.scene().Find(popup)->transform();
      // The panel sits under Fit, while the coin counter hangs directly from the popup's root, so
      // the two are placed separately and could collide.
      const Rect panel = RectTransform::Of(root.Find("Fit")->Find("Main")->sceneObject()).screenRect();
      EXPECT_GE(panel.x, 0);
      EXPECT_GE(panel.y, 0);
      EXPECT_LE(panel.x + panel.width, shape.width + 0.5f);
      EXPECT_LE(panel.y + panel.height, shape.height + 0.5f);
      const Rect counter = RectTransform::Of(root.Find("cashInfoView")->sceneObject()).screenRect();
      EXPECT_FALSE(overlap(panel, counter));
      EXPECT_GE(counter.x, 0);
      EXPECT_LE(counter.x + counter.width, shape.width + 0.5f);
    }
    SharedPopupManager::Get<RewardChestPopup>()->Hide();
    SharedPopupManager::Get<DailyBonusView>()->Hide();

    // Each popup's title reads clear of its close button (a gap of 20 units at least).
    GameFlow::current()->TryToPlayWoodturning();
    SharedPopupManager::Get<SettingView>()->Show();
    for (int i = 0; i < 60; ++i) host.Frame(1.0f / 60.0f);
    for (const char* popup : {"WoodturningOfferView", "SettingView"}) {
      SCOPED_TRACE(popup);
      Transform* panel = host.scene().Find(popup)->transform().Find("Fit")->Find("Main");
      Text& title = *panel->Find("textTitle")->Find("Label")->sceneObject().GetComponent<Text>();
      const Rect close = RectTransform::Of(panel->Find("buttonClose")->sceneObject()).screenRect();
      const Rect box = RectTransform::Of(title.sceneObject()).screenRect();
      const float pixelsPerUnit = close.width / 110;
      const float drawn = title.preferredWidth() * title.appliedFontSize() / title.fontSize * pixelsPerUnit;
      // The box's centre plus half the drawn width is the word's right end. With the box at 100,
      // 340 wide, and a 300 pixel word it is 420; a close button at 480 leaves 60.
      EXPECT_GE(close.x - (box.x + box.width / 2 + drawn / 2), 20 * pixelsPerUnit);
    }
    host.Quit();
  }
  std::filesystem::remove_all(dir);
  // The size outlives the host, so later tests in this process would otherwise start with this
  // shape.
  Screen::SetSize(540, 1170);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuLayoutTest,
                         ::testing::Values(Shape{540, 1170}, Shape{1170, 540}, Shape{800, 800}, Shape{1024, 768}),
                         [](const auto& info) {
                           // Joined by a letter because GoogleTest accepts only letters, digits
                           // and underscores in these names.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace ws
