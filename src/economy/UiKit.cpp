/*
 * Assembles widget object trees under a parent the caller supplies, sets their look, and hands
 * back references to the pieces the caller goes on to configure. MakeRect is the base for boxes
 * placed by anchor, and MakeLabel for text stretched over its parent; the buttons, coin counter,
 * scroll bar and locked look are put together from such boxes plus image and behaviour components.
 * No state is kept between calls. Several builders set component fields only after AddComponent
 * returns, so any refresh call has to come last.
 */
#include "economy/UiKit.h"

#include <utility>

#include "economy/ButtonUnlockBase.h"
#include "economy/CashInfoView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "progress/TextLocalize.h"

namespace ws::UiKit {
namespace {
// Scales red, green and blue but keeps alpha, so a translucent colour stays as translucent.
// Nothing is clamped: a factor above 1 brightens and may pass 1.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
}  // namespace

// The canvas is returned, not its safe-area child. Widgets that must keep clear of screen cut-outs
// have to be parented to the child named "SafeArea", which the caller looks up.
Canvas& MakeCanvas(Scene& scene, std::string name, int sortingOrder) {
  SceneObject& o = scene.CreateObject(std::move(name));
  auto& canvas = o.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.scaleMode = Canvas::ScaleMode::Expand;
  RectTransform::Of(o);
  SceneObject& safe = scene.CreateObject("SafeArea", &o.transform());
  RectTransform::Of(safe).StretchToParent();
  safe.AddComponent<SafeArea>();
  return canvas;
}

SceneObject& MakeRect(Scene& scene, Transform& parent, std::string name, Vector2 anchor, Vector2 position,
                      Vector2 size) {
  SceneObject& o = scene.CreateObject(std::move(name), &parent);
  RectTransform& r = RectTransform::Of(o);
  // With both anchors and the pivot on one point, sizeDelta is the plain size, and the offset runs
  // from a parent corner to the same corner of the child. So anchor {1, 1} with position {-40,
  // -40} leaves a 40-unit margin at the top right; offsets from right or top edges must be
  // negative to go inwards.
  r.anchorMin = r.anchorMax = r.pivot = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return o;
}

Button& MakeButton(Scene& scene, Transform& parent, std::string name, std::string_view label, Color color,
                   Vector2 anchor, Vector2 position, Vector2 size) {
  SceneObject& o = MakeRect(scene, parent, std::move(name), anchor, position, size);
  auto& face = o.AddComponent<Image>();
  face.color = color;
  face.shape = ImageShape::RoundedRect;
  face.cornerRadius = size.y / 3;
  face.lipHeight = 14;
  face.lipColor = Darker(color, 0.72f);
  face.shadowColor = {0.23f, 0.18f, 0.16f, 0.18f};
  auto& button = o.AddComponent<Button>();
  // An empty caption creates no "Label" child at all, so code that looks the child up by name must
  // cope with null, as MakeStepControls does.
  if (!label.empty()) {
    // For a button of 270 x 140 the caption starts at size 58.8 and may shrink to about 23.5,
    // MakeLabel's floor. The negative width below takes 56 units off the stretched label, leaving
    // 214.
    Text& text = MakeLabel(scene, o.transform(), "Label", label, size.y * 0.42f, Palette::kWhite);
    // One line clear of the rounded ends: a long caption shrinks instead of
    // touching the edge or breaking in two.
    RectTransform::Of(text.sceneObject()).sizeDelta = {-0.4f * size.y, 0};
    text.wrap = false;
  }
  return button;
}

StepControls MakeStepControls(Scene& scene, Transform& ui) {
  Button& reset = MakeButton(scene, ui, "buttonReset", "RESET", Palette::kTeal, {0, 1}, {40, -40}, {270, 140});
  Button& done = MakeButton(scene, ui, "buttonDone", "DONE", Palette::kTomato, {1, 1}, {-40, -40}, {270, 140});
  for (auto [button, key] : {std::pair{&reset, "button_reset"}, std::pair{&done, "button_done"}}) {
    Transform* label = button->transform().Find("Label");
    if (!label) continue;
    auto& localize = label->sceneObject().AddComponent<TextLocalize>();
    localize.textComponent = label->sceneObject().GetComponent<Text>();
    localize.key = key;
    // Target and key are assigned only after the component exists, so the caption is refreshed by
    // hand once both are in place.
    localize.UpdateText();
  }
  return {reset, done};
}

Image& MakeRoundedImage(SceneObject& o, Color color, float radius) {
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.shape = ImageShape::RoundedRect;
  image.cornerRadius = radius;
  return image;
}

Text& MakeLabel(Scene& scene, Transform& parent, std::string name, std::string_view text, float fontSize,
                Color color) {
  SceneObject& o = scene.CreateObject(std::move(name), &parent);
  RectTransform::Of(o).StretchToParent();
  auto& t = o.AddComponent<Text>();
  // The view is copied into the component, so the caller's text need not outlive this call.
  t.text = std::string(text);
  t.fontSize = fontSize;
  t.bold = true;
  t.color = color;
  t.alignment = TextAnchor::MiddleCenter;
  // fontSize is a ceiling rather than a fixed size: best fit may go down to 40% of it, for example
  // from 60 to 24.
  t.resizeTextForBestFit = true;
  t.resizeTextMaxSize = fontSize;
  t.resizeTextMinSize = fontSize * 0.4f;
  return t;
}

CashInfoView& MakeCoinCounter(Scene& scene, Transform& parent, const Sprite& coin, Vector2 anchor, Vector2 position) {
  // These must fit the pill together: a number filling its 300-unit box, plus 40 padding, 14 gap
  // and an 84 icon, takes 438 of the 440 units. Enlarging one means widening the pill.
  constexpr float kRightPad = 40, kGap = 14, kIcon = 84;
  SceneObject& pill = MakeRect(scene, parent, "cashInfoView", anchor, position, {440, kCoinCounterHeight});
  auto& back = pill.AddComponent<Image>();
  back.color = {1, 1, 1, 0.96f};
  back.shape = ImageShape::RoundedRect;
  // Half of kCoinCounterHeight (110), which makes the ends full half circles; change the two
  // together.
  back.cornerRadius = 55;
  // Number and icon hang from the pill's right edge, the number growing leftwards; the pair is centred.
  SceneObject& number = MakeRect(scene, pill.transform(), "textCash", {1, 0.5f}, {-kRightPad, 0}, {300, 90});
  auto& text = number.AddComponent<Text>();
  text.text = "0";
  text.fontSize = 60;
  text.bold = true;
  text.color = Palette::kInk;
  text.alignment = TextAnchor::MiddleRight;
  text.resizeTextForBestFit = true;
  text.resizeTextMaxSize = 60;
  text.resizeTextMinSize = 30;
  // The icon's right edge sits one gap left of the digits as measured now, so the text and font
  // settings above have to be set first. A number 36 units wide puts that edge at -40 - 36 - 14 =
  // -90.
  SceneObject& icon = MakeRect(scene, pill.transform(), "Coin", {1, 0.5f},
                               {-kRightPad - text.preferredWidth() - kGap, 0}, {kIcon, kIcon});
  auto& picture = icon.AddComponent<Image>();
  picture.sprite = coin;
  picture.raycastTarget = false;
  auto& cash = pill.AddComponent<CashInfoView>();
  cash.textCash = &text;
  cash.rectTransformCoin = &RectTransform::Of(icon);
  cash.centred = true;
  cash.UpdateCash();  // it woke before its text was set
  return cash;
}

ScrollBar MakeScrollBar(Scene& scene, Transform& parent, std::string name, Vector2 anchor, Vector2 position,
                        Vector2 size, Vector2 contentAnchor, Vector2 contentSize) {
  SceneObject& bar = MakeRect(scene, parent, std::move(name), anchor, position, size);
  auto& panel = MakeRoundedImage(bar, {1, 1, 1, 0.96f}, 36);
  panel.shadowColor = {0.23f, 0.18f, 0.16f, 0.2f};
  bar.AddComponent<RectMask2D>();
  SceneObject& content = MakeRect(scene, bar.transform(), "Content", contentAnchor, {0, 0}, contentSize);
  auto& scroll = bar.AddComponent<ScrollRect>();
  // The bar acts as its own viewport, so the rectangle that clips the content is also the one
  // scrolling is measured against. Items belong under the returned content, not under the bar, or
  // they would not scroll.
  scroll.viewport = &RectTransform::Of(bar);
  scroll.content = &RectTransform::Of(content);
  scroll.movementType = ScrollRect::MovementType::Clamped;
  return {bar, RectTransform::Of(content)};
}

void AddLockedLook(Scene& scene, ButtonUnlockBase& button, Image& picture) {
  button.picture = &picture;
  // The zero size is only a placeholder; stretching on the next line makes the veil follow the
  // button's size.
  SceneObject& veil = MakeRect(scene, button.transform(), "LockVeil", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(veil).StretchToParent();
  auto& grey = veil.AddComponent<Image>();
  grey.color = {0.86f, 0.84f, 0.82f, 0.62f};
  grey.shape = ImageShape::RoundedRect;
  // The button's image must be assigned before this call for the veil to match its corners;
  // without one the veil gets square corners.
  grey.cornerRadius = button.image ? button.image->cornerRadius : 0;
  // The veil covers the whole button, so it must not take the touches meant for the button
  // beneath.
  grey.raycastTarget = false;
  button.lockVeil = &grey;
  // Starts hidden; until something switches the veil on, the button looks unlocked.
  veil.SetActive(false);
}

}  // namespace ws::UiKit
