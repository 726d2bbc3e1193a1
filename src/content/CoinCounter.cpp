/*
 * Puts together the coin display from interface parts: a rounded backing, an icon and a number
 * label. The CashInfoView is added to the backing last and given the label and the coin's
 * rectangle, then refreshed once so the placeholder "0" gives way.
 */
#include "content/CoinCounter.h"

#include "content/UiKit.h"
#include "economy/CashInfoView.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ws {

CashInfoView& CoinCounter::Build(Scene& scene, Transform& ui, const Sprite& coinIcon) {
  SceneObject& pill = UiKit::MakeRect(scene, ui, "cashInfoView", {0.5f, 1}, {0, -70}, {300, 110});
  auto& back = pill.AddComponent<Image>();
  back.color = {1, 1, 1, 0.96f};
  back.shape = ImageShape::RoundedRect;
  // Half of the 110 height, which makes both ends full half circles.
  back.cornerRadius = 55;
  SceneObject& coin = UiKit::MakeRect(scene, pill.transform(), "Coin", {0, 0.5f}, {20, 0}, {84, 84});
  auto& icon = coin.AddComponent<Image>();
  icon.sprite = coinIcon;
  icon.raycastTarget = false;
  SceneObject& number = UiKit::MakeRect(scene, pill.transform(), "textCash", {0, 0.5f}, {115, 0}, {170, 90});
  Text& text = UiKit::MakeLabel(scene, number.transform(), "Label", "0", 60, Palette::kInk);
  text.alignment = TextAnchor::MiddleLeft;
  auto& cash = pill.AddComponent<CashInfoView>();
  cash.textCash = &text;
  cash.rectTransformCoin = &RectTransform::Of(coin);
  cash.UpdateCash();  // it woke before its text was set
  return cash;
}

}  // namespace ws
