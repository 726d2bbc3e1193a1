/*
 * Keeps the coin number and its icon in step with the saved record. The counter that was enabled
 * last is the shared current one, and payouts reach it through that to hold coins back and redraw.
 * UpdateCash does the drawing: its first run measures the layout as the scene placed it, and later
 * runs rebuild both positions from those measurements. LateUpdate compares the amount due on
 * screen with the amount last written and redraws when they differ.
 */
#include "economy/CashInfoView.h"

#include <algorithm>
#include <string>

#include "engine/Scene.h"
#include "progress/UserData.h"

namespace ws {

CashInfoView* CashInfoView::Current() {
  if (current) return current.Get();
  Scene* scene = Scene::Active();
  return scene ? scene->FindObjectOfType<CashInfoView>() : nullptr;
}

void CashInfoView::OnEnable() {
  current = this;
  UpdateCash();
}

void CashInfoView::OnDisable() {
  // Another counter may have been enabled since and taken over; it stays current when this one
  // goes.
  if (current.Get() == this) current.Reset();
}

void CashInfoView::LateUpdate() {
  if (UserData::current && Shown() != shownMoney_) UpdateCash();
}

int64_t CashInfoView::Shown() const {
  // Clamped so that money spent while coins are still in flight can't show a negative number.
  return UserData::current ? std::max<int64_t>(0, UserData::current->money - landingCoins) : 0;
}

void CashInfoView::UpdateCash() {
  if (!textCash || !UserData::current) return;
  RectTransform& textRect = textCash->rectTransform();
  if (!initialized) {
    initialized = true;
    const float w0 = textCash->preferredWidth();
    textCashAnchorPositionX = textRect.anchoredPosition.x;
    strLength = textCash->text.size();
    recordedTextWidth = w0;
    if (rectTransformCoin) {
      coinAnchorPositionY = rectTransformCoin->anchoredPosition.y;
      // Measured before the scene's own text is overwritten below. With the number at x 200, 80
      // wide, and the icon at 90, the offset is 90 - (200 - 80) = -30; a number 120 wide then puts
      // the icon at 50.
      coinOffset = rectTransformCoin->anchoredPosition.x - (textCashAnchorPositionX - w0);
    }
  }
  shownMoney_ = Shown();
  textCash->text = std::to_string(shownMoney_);
  float width = textCash->preferredWidth();
  // With an equal count of digits the width can grow but not shrink, so narrower digits don't make
  // the icon jitter while the number ticks.
  if (textCash->text.size() == strLength) {
    width = std::max(width, recordedTextWidth);
  } else {
    strLength = textCash->text.size();
  }
  recordedTextWidth = width;
  float shift = 0;
  if (centred && rectTransformCoin) {
    // The pair spans from the icon's left side to the number's right end.
    const float textRight = textCashAnchorPositionX + (1 - textRect.pivot.x) * textRect.rect().width;
    const float coinLeft =
        textCashAnchorPositionX - width + coinOffset - rectTransformCoin->pivot.x * rectTransformCoin->rect().width;
    const float parentWidth = textRect.transform().parent()
                                  ? RectTransform::Of(textRect.transform().parent()->sceneObject()).rect().width
                                  : 0;
    // Parent's centre, measured from the anchor, less the pair's middle. Anchored at the right of
    // a parent 400 wide, the centre is at -200; a pair from -150 to -10 has its middle at -80, so
    // both move by -120.
    shift = (0.5f - textRect.anchorMin.x) * parentWidth - 0.5f * (textRight + coinLeft);
  }
  textRect.anchoredPosition.x = textCashAnchorPositionX + shift;
  if (rectTransformCoin)
    rectTransformCoin->anchoredPosition = {textCashAnchorPositionX - width + coinOffset + shift, coinAnchorPositionY};
}

}  // namespace ws
