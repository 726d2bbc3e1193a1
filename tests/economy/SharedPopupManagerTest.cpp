/*
 * Checks the registry that hands out popups by type. Registering returns the same popup and makes
 * it the answer for its type, replacing an earlier one of that type while others stay. A destroyed
 * popup drops out, so a lookup yields null and not a stale pointer.
 */
#include <gtest/gtest.h>

#include "../progress/ProgressFixture.h"
#include "economy/RatePopup.h"
#include "economy/SettingView.h"
#include "economy/SharedPopupManager.h"
#include "engine/Scene.h"

namespace ws {
namespace {

class SharedPopupManagerTest : public ProgressFixture {
 protected:
  Scene scene{clock};
};

TEST_F(SharedPopupManagerTest, APopupIsFoundByItsTypeAndANewOneTakesItsPlace) {
  auto& rate = scene.CreateObject("RatePopup").AddComponent<RatePopup>();
  auto& settings = scene.CreateObject("SettingView").AddComponent<SettingView>();
  // The reference returned is the popup passed in, so a caller can register and keep it in one
  // expression.
  EXPECT_EQ(&SharedPopupManager::Register(rate), &rate);
  SharedPopupManager::Register(settings);
  EXPECT_EQ(SharedPopupManager::Get<RatePopup>(), &rate);
  EXPECT_EQ(SharedPopupManager::Get<SettingView>(), &settings);
  // By the base type: the first registered.
  EXPECT_EQ(SharedPopupManager::Get<PopupUI>(), &rate);
  // A second scene's popup answers from now on, not the first's.
  auto& again = scene.CreateObject("RatePopup").AddComponent<RatePopup>();
  SharedPopupManager::Register(again);
  EXPECT_EQ(SharedPopupManager::Get<RatePopup>(), &again);
  // Replacing one type must not disturb the entry of another.
  EXPECT_EQ(SharedPopupManager::Get<SettingView>(), &settings);
}

TEST_F(SharedPopupManagerTest, ADestroyedPopupIsNoLongerFound) {
  SceneObject& o = scene.CreateObject("SettingView");
  SharedPopupManager::Register(o.AddComponent<SettingView>());
  scene.Destroy(o);
  // The lookup is checked a frame after Destroy, so nothing is claimed about one made in the same
  // frame.
  scene.Step(1.0f / 60);
  EXPECT_EQ(SharedPopupManager::Get<SettingView>(), nullptr);
}

}  // namespace
}  // namespace ws
