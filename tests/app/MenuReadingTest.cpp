/*
 * Runs the headless game at four window shapes, brings up the menu, its popups and the empty
 * gallery in turn, and measures the texts they show. CheckTexts walks the object tree of the
 * showing screens, finds a text's background with Backing and judges the pair with Contrast. One
 * host serves the whole run, so a popup is hidden before the next is opened, and the gallery,
 * which leaves the menu, comes last. The screen size is shared by the process: it is set before
 * the host starts and put back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "app/GameHost.h"
#include "economy/DailyBonusView.h"
#include "economy/RatePopup.h"
#include "economy/RewardChestPopup.h"
#include "economy/SettingView.h"
#include "economy/SharedPopupManager.h"
#include "economy/ShopPopup.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenRegistry.h"
#include "engine/ui/ScreenUI.h"
#include "engine/ui/Text.h"
#include "menu/GameFlow.h"
#include "menu/WoodturningOfferView.h"

namespace ws {
namespace {

struct Shape {
  int width, height;
};

// Undoes the sRGB curve, as light adds up only in linear values: a channel of 0.5 gives about
// 0.214. The straight part near black follows the sRGB definition.
double Linear(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(const Color& c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
// Runs from 1 (same luminance) to 21 (white on black, 1.05 / 0.05), in either argument order.
// Alpha plays no part.
double Contrast(const Color& a, const Color& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a text is read against: the nearest plain, mostly opaque face among
// its ancestors (a button, a pill, a card, the panel); none over the scene.
const Image* Backing(const SceneObject& o) {
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
    const auto* image = t->sceneObject().GetComponent<Image>();
    // A sprite's pixels are not described by its colour, so such an image is passed over and the
    // search goes on upwards.
    if (image && image->enabled() && !image->sprite && image->color.a >= 0.5f) return image;
  }
  return nullptr;
}

// Every text a player can see on the showing screens reads: drawn at least
// at 68 % of the size the same screen turned upright gives it (a landscape
// menu is 1500 units high, 72 % of upright, and its start button pulses by
// 5 %), never shrunk below 28 units of the 1080-wide layout, at a contrast
// of 3:1 or more against its face, and a button's caption on one line clear
// of the button's rounded ends.
void CheckTexts(Scene& scene, float upright, const std::string& when) {
  SCOPED_TRACE(when);
  // A std::function, because the lambda has to call itself by name.
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    // Returning here leaves out the children too, as they are hidden with their parent.
    if (!o.activeSelf()) return;
    auto* text = o.GetComponent<Text>();
    // The group's alpha counts as well: a text at 0.8 in a group at 0.5 comes to 0.4 and is not
    // measured.
    if (text && text->enabled() && !text->text.empty() && text->color.a * CanvasGroup::Of(o).alpha > 0.5f) {
      Text& t = *text;
      const std::string name = o.transform().parent()->sceneObject().name + "/" + o.name + " \"" + t.text + "\"";
      const RectTransform& rect = RectTransform::Of(o);
      // Pixels drawn per layout unit, with any scaling in between included. The floor keeps a rect
      // of no height from dividing by zero.
      const float perUnit = rect.screenRect().height / std::max(rect.rect().height, 1e-3f);
      EXPECT_GE(perUnit, 0.68f * upright) << name << " is drawn too small";
      EXPECT_GE(t.appliedFontSize(), 28.0f) << name << " is shrunk past reading";
      if (const Image* face = Backing(o)) {
        EXPECT_GE(Contrast(t.color, face->color), 3.0) << name << " does not stand out from its face";
      }
      SceneObject& parent = o.transform().parent()->sceneObject();
      // A caption with its own line break is meant to take several lines and is let off.
      if (o.name == "Label" && parent.GetComponent<Button>() && t.text.find('\n') == std::string::npos) {
        EXPECT_EQ(t.lineCount(), 1) << name << " breaks in two";
        const Rect button = RectTransform::Of(parent).rect();
        // The preferred width belongs to the nominal font size, so it is scaled to the size in
        // use: 300 wide at 60, shrunk to 45, draws 225.
        const float drawn = t.preferredWidth() * t.appliedFontSize() / t.fontSize;
        // A button 400 by 100 leaves 370 for its caption.
        EXPECT_LE(drawn, button.width - 0.3f * button.height) << name << " runs into the button's ends";
      }
    }
    for (Transform* child : o.transform().children()) walk(child->sceneObject());
  };
  for (ScreenUI* screen : scene.System<ScreenRegistry>().Showing()) walk(screen->ScreenObject());
}

class MenuReadingTest : public ::testing::TestWithParam<Shape> {};

TEST_P(MenuReadingTest, EveryScreenOfTheMenuReadsAtEveryShape) {
  const Shape shape = GetParam();
  const auto dir = std::filesystem::temp_directory_path() /
                   ("woodshop-reading-" + std::to_string(getpid()) + "-" + std::to_string(shape.width));
  // A leftover record would spoil the run, which needs a bonus still due and a gallery without
  // pieces.
  std::filesystem::remove_all(dir);
  AppOptions options;
  options.headless = true;
  options.dataDir = dir.string();
  Screen::SetSize(shape.width, shape.height);
  // The scale at which a 1080 by 2340 layout fits the upright screen. Sorting the sides gives a
  // turned screen the same value: 540x1170 and 1170x540 both get 0.5, while 768x1024 gets 1024 /
  // 2340, about 0.44.
  const float upright = std::min(std::min(shape.width, shape.height) / 1080.0f,
                                 std::max(shape.width, shape.height) / 2340.0f);
  {
    // The inner block ends the host before its data folder is deleted below.
    GameHost host(options);
    ASSERT_TRUE(host.Start());
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) host.Frame(1.0f / 60.0f);
    };
    // Gives up after 900 frames, 15 seconds of game time, so a stuck loading screen fails the next
    // line instead of hanging.
    for (int i = 0; i < 60 * 15 && host.scene().Find("LoadingView"); ++i) host.Frame(1.0f / 60.0f);
    ASSERT_FALSE(host.scene().Find("LoadingView")) << "the menu came up";
    frames(30);
    CheckTexts(host.scene(), upright, "the menu");

    auto* settings = SharedPopupManager::Get<SettingView>();
    settings->Show();
    // Time for the popup to settle. A text still below half alpha would be skipped by CheckTexts
    // without a failure.
    frames(40);
    CheckTexts(host.scene(), upright, "the settings");
    settings->Hide();

    auto* shop = SharedPopupManager::Get<ShopPopup>();
    ASSERT_TRUE(shop);
    shop->Show();
    for (int tab = 0; tab < 4; ++tab) {
      shop->Select(tab);
      frames(60);
      CheckTexts(host.scene(), upright, "the shop's tab " + std::to_string(tab));
    }
    shop->Hide();

    auto* bonus = SharedPopupManager::Get<DailyBonusView>();
    bonus->Show();
    bonus->showInterAds = false;
    frames(90);
    CheckTexts(host.scene(), upright, "the daily bonus, due");
    bonus->ClaimCurrentBonus(1);
    frames(200);
    CheckTexts(host.scene(), upright, "the daily bonus, counting down");
    bonus->Hide();

    auto* chest = SharedPopupManager::Get<RewardChestPopup>();
    chest->Show();
    frames(90);
    for (int i = 0; i < 3; ++i) chest->OnChestClick(i);
    frames(60 * 4);
    CheckTexts(host.scene(), upright, "the chest, keys used");
    chest->Hide();

    auto* rate = SharedPopupManager::Get<RatePopup>();
    rate->Show();
    frames(40);
    rate->SelectStar(2);
    frames(10);
    CheckTexts(host.scene(), upright, "the rating prompt");
    rate->Hide();
    frames(30);

    GameFlow::current()->TryToPlayWoodturning();
    frames(60);
    CheckTexts(host.scene(), upright, "the offers");
    // Has to go before the gallery button is looked up and pressed on the menu.
    SharedPopupManager::Get<WoodturningOfferView>()->Hide();
    frames(30);

    SceneObject* gallery = host.scene().System<ScreenRegistry>().FindOnScreen("buttonCollection");
    ASSERT_TRUE(gallery && gallery->GetComponent<Button>());
    gallery->GetComponent<Button>()->Press();
    frames(60);
    ASSERT_TRUE(host.scene().System<ScreenRegistry>().FindOnScreen("emptyUI")) << "the empty gallery shows";
    CheckTexts(host.scene(), upright, "the empty gallery");
    host.Quit();
  }
  std::filesystem::remove_all(dir);
  Screen::SetSize(540, 1170);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuReadingTest,
                         ::testing::Values(Shape{540, 1170}, Shape{1170, 540}, Shape{768, 1024}, Shape{390, 844}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, hence the
                           // x, as in 540x1170.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace ws
