#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/GameHost.h"
#include "HeadlessLatheFixture.h"
#include "engine/Browser.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PopupUI.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScreenRegistry.h"
#include "services/MediatedAdsManager.h"
#include "services/SimulatedAdsSdk.h"

namespace ws {
namespace {

// A headless lathe run in this process, for what the window hands the host.
class HostInputTest : public HeadlessLatheFixture {
 protected:
  HostInputTest() : HeadlessLatheFixture("woodshop-host-") {}
  // Quits while the host still exists; the base then destroys it and deletes its data folder.
  void TearDown() override {
    host->Quit();
    HeadlessLatheFixture::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) host->Frame(1.0f / 60.0f);
  }
  std::vector<std::string> Showing() { return host->scene().System<ScreenRegistry>().ShowingNames(); }
};

TEST_F(HostInputTest, BackClosesTheTopPopupAndOtherwiseNothing) {
  Frames(2);
  const auto before = Showing();
  SceneObject& canvas = host->scene().CreateObject("CanvasPopups");
  canvas.AddComponent<Canvas>().sortingOrder = 100;
  for (const char* name : {"LowerPopup", "UpperPopup"}) {
    SceneObject& o = host->scene().CreateObject(name, &canvas.transform());
    o.AddComponent<PopupUI>();
  }
  // Both popups must be listed as soon as they are added, since no frame runs in between.
  ASSERT_EQ(Showing().size(), before.size() + 2);
  host->Back();
  EXPECT_EQ(Showing().back(), "LowerPopup");
  host->Back();
  EXPECT_EQ(Showing(), before);
  host->Back();
  EXPECT_EQ(Showing(), before) << "no popup: the lathe stays as it is";
}

TEST_F(HostInputTest, TheBannersOpenLeadsToTheAdvertisersAddress) {
  // Waits at most 1200 frames, 20 seconds of game time, and stops once the banner reserves space.
  for (int i = 0; i < 60 * 20 && SafeArea::reservedBottomPixels <= 0; ++i) Frames(1);
  ASSERT_GT(SafeArea::reservedBottomPixels, 0);
  auto* sdk = dynamic_cast<SimulatedAdsSdk*>(MediatedAdsManager::Existing()->sdk());
  ASSERT_TRUE(sdk);
  struct FakeBrowser final : Browser {
    std::string opened;
    // Copies the view into a string, so the address can still be compared after the call returns.
    void OpenURL(std::string_view address) override { opened = address; }
  } browser;
  Browser::SetCurrent(&browser);
  SceneObject* open = host->scene().Find("buttonOpenAd");
  ASSERT_TRUE(open);
  open->GetComponent<Button>()->Press();
  EXPECT_EQ(browser.opened, sdk->settings.advertiserUrl);
  Browser::SetCurrent(nullptr);
}

}  // namespace
}  // namespace ws
