#include "economy/ShopPopup.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/AdsUtility.h"
#include "util/DelayedCall.h"

namespace ws {

namespace {

// A tab button's icon: the first picture (or text) among its children.
Graphic* IconOf(Image& tab) {
  Transform& t = tab.transform();
  for (int i = 0; i < t.childCount(); ++i)
    if (auto* g = t.GetChild(i)->sceneObject().GetComponent<Graphic>()) return g;
  return nullptr;
}

}  // namespace

void ShopPopup::SetTabIndicesEnabled(const std::vector<int>& tabIndices) {
  availableTabIndices.clear();
  for (const Handle<Image>& b : buttonImages)
    if (b) b->sceneObject().SetActive(false);
  for (int index : tabIndices) {
    if (index < 0 || index >= static_cast<int>(buttonImages.size())) {
      log::error("ShopPopup: there is no tab {}", index);
      continue;
    }
    if (buttonImages[static_cast<size_t>(index)]) buttonImages[static_cast<size_t>(index)]->sceneObject().SetActive(true);
    availableTabIndices.push_back(index);
  }
}

void ShopPopup::Show() { Show(0); }

void ShopPopup::Show(int index) {
  if (index < 0 || index >= static_cast<int>(availableTabIndices.size())) {
    log::error("ShopPopup: no enabled tab at place {} ({} enabled)", index, availableTabIndices.size());
    return;
  }
  ShowIndex(availableTabIndices[static_cast<size_t>(index)]);
}

void ShopPopup::ShowIndex(int index) {
  if (index < 0 || index >= static_cast<int>(views.size())) {
    log::error("ShopPopup: there is no tab {}", index);
    return;
  }
  if (delayRoutine_ > 0) StopCoroutine(delayRoutine_);
  delayRoutine_ = 0;
  closing_ = false;
  PopupUI::Show();
  Select(index);
  showInterAdsOnCloseShop = true;
  PlayShowAnimation(popupRectTransform.Get(), canvasGroup.Get(), backgroundImage.Get(), kBackgroundOpacity);
}

void ShopPopup::ShowDelayed(int index, float delay) {
  closing_ = false;
  PopupUI::Show();
  if (canvasGroup) {
    TweenManager::Instance().KillTarget(canvasGroup.Get());
    canvasGroup->alpha = 0;
    canvasGroup->interactable = false;
  }
  if (backgroundImage) backgroundImage->color.a = 0;
  Handle<ShopPopup> self(this);
  if (delayRoutine_ > 0) StopCoroutine(delayRoutine_);
  delayRoutine_ = StartCoroutine(DelayScaled(delay, [self, index] {
    if (!self) return;
    self->delayRoutine_ = 0;
    if (self->canvasGroup) self->canvasGroup->interactable = true;
    self->Show(index);
    self->showInterAdsOnCloseShop = false;
  }));
}

void ShopPopup::Select(int index) {
  if (index < 0 || index >= static_cast<int>(views.size())) {
    log::error("ShopPopup: there is no tab {}", index);
    return;
  }
  if (index != selectedIndex) {
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(views.size()) && views[static_cast<size_t>(selectedIndex)])
      views[static_cast<size_t>(selectedIndex)]->SetActive(false);
    selectedIndex = index;
  }
  if (views[static_cast<size_t>(index)]) views[static_cast<size_t>(index)]->SetActive(true);
  for (size_t i = 0; i < buttonImages.size(); ++i) {
    if (!buttonImages[i]) continue;
    const bool selected = static_cast<int>(i) == index;
    buttonImages[i]->color = selected ? colorSelected : colorUnselected;
    if (Graphic* icon = IconOf(*buttonImages[i])) icon->color = selected ? colorUnselected : colorSelected;
  }
}

void ShopPopup::Close() {
  if (closing_ || !sceneObject().activeSelf()) return;
  if (!showInterAdsOnCloseShop) {
    Hide();
    return;
  }
  // Taps during the advert reach nothing here; the close follows it once.
  closing_ = true;
  if (canvasGroup) canvasGroup->interactable = false;
  Handle<ShopPopup> self(this);
  AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval("close_shop", [self] {
    if (!self) return;
    self->closing_ = false;
    self->Hide();
  });
}

void ShopPopup::Hide() {
  if (closing_ || !sceneObject().activeSelf()) return;
  closing_ = true;
  if (delayRoutine_ > 0) StopCoroutine(delayRoutine_);
  delayRoutine_ = 0;
  Handle<ShopPopup> self(this);
  auto done = [self] {
    if (!self) return;
    self->closing_ = false;
    if (self->canvasGroup) self->canvasGroup->interactable = true;
    self->PopupUI::Hide();
  };
  if (!canvasGroup) {
    done();
    return;
  }
  canvasGroup->interactable = false;
  TweenManager::Instance().KillTarget(canvasGroup.Get());
  Handle<CanvasGroup> group = canvasGroup;
  Tween::To<float>([group] { return group ? group->alpha : 0.0f; },
                   [group](float a) {
                     if (group) group->alpha = a;
                   },
                   0.0f, kCloseFadeSeconds)
      .SetTarget(canvasGroup.Get())
      .OnComplete(done);
}

void ShopPopup::Dump(nlohmann::ordered_json& out) const {
  out["selectedIndex"] = selectedIndex;
  out["availableTabIndices"] = availableTabIndices;
  out["showInterAdsOnCloseShop"] = showInterAdsOnCloseShop;
}

}  // namespace ws
