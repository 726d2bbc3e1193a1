/*
 * Builds the whole level-complete screen once, hidden, and gives LevelCompletedUIView the parts it
 * has to drive. Small helpers make the icon pictures, the two-layer stars and the buttons that
 * name an amount of coins. The order in which children are made matters, since later ones are
 * drawn and hit over earlier ones: the confetti comes before the screen, the full-screen continue
 * button before the other controls, and the blocker last. No reward is worked out here; the
 * buttons only call the view.
 */
#include "content/meta/LevelCompleteScreen.h"

#include "content/meta/ConfettiBurst.h"
#include "content/art/GameAssets.h"
#include "economy/UiKit.h"
#include "economy/CollectParticles.h"
#include "economy/GlowStar.h"
#include "economy/LevelCompletedUIView.h"
#include "engine/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ws {
namespace {

// Places a skin icon that takes no taps, so a press on it reaches the button or the continue area
// beneath. The aspect is kept, so a box of another shape does not stretch the picture.
Image& Picture(Scene& scene, Transform& parent, const char* name, IconKind kind, Vector2 anchor, Vector2 position,
               Vector2 size) {
  SceneObject& o = UiKit::MakeRect(scene, parent, name, anchor, position, size);
  Image& image = o.AddComponent<Image>();
  image.sprite = Sprite::Create(GameAssets::Instance().skins().Icon(kind));
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

// A dark star with its lit twin on top; the star's object sits in the group.
GlowStar& Star(Scene& scene, Transform& group, Vector2 position, float side) {
  // The lit star is a child of the dark one, centred and equally large, so it follows wherever
  // that one goes. GlowStar sits on the dark star but is given only the lit image.
  Image& dim = Picture(scene, group, "glowStar", IconKind::Star, {0.5f, 0.5f}, position, {side, side});
  dim.color = {0.23f, 0.18f, 0.16f, 0.25f};
  Image& lit = Picture(scene, dim.transform(), "light", IconKind::Star, {0.5f, 0.5f}, {0, 0}, {side, side});
  auto& star = dim.sceneObject().AddComponent<GlowStar>();
  star.image = &lit;
  return star;
}

// A button with a title and, under it, the coins it is about.
Text& CoinButton(Scene& scene, Button& button, const char* title, const char* textName) {
  // Expects a button made with an empty label, as the two rows fill its face: in a button 176 high
  // the title takes 94 to 158 from the bottom and the coin 28 to 92. The amount's text is returned
  // so the caller can set it or pass it on.
  Transform& t = button.transform();
  SceneObject& top = UiKit::MakeRect(scene, t, "Title", {0.5f, 1}, {0, -18}, {380, 64});
  UiKit::MakeLabel(scene, top.transform(), "Label", title, 50, Palette::kWhite);
  Picture(scene, t, "Coin", IconKind::Coin, {0.5f, 0}, {-70, 28}, {64, 64});
  SceneObject& amount = UiKit::MakeRect(scene, t, textName, {0.5f, 0}, {40, 26}, {170, 70});
  Text& text = UiKit::MakeLabel(scene, amount.transform(), "Label", "0", 56, Palette::kWhite);
  text.alignment = TextAnchor::MiddleLeft;
  return text;
}

}  // namespace

LevelCompleteParts LevelCompleteScreen::Build(Scene& scene, Camera& camera) {
  // Order 20 keeps this screen under the shop button's canvas at 30, which may stay up during a
  // level, and under the popups at 100.
  Canvas& canvas = UiKit::MakeCanvas(scene, "CanvasLevelComplete", 20);
  Transform& safe = *canvas.transform().Find("SafeArea");

  // The confetti flies behind the card.
  SceneObject& confettiLayer = UiKit::MakeRect(scene, safe, "Confetti", {0.5f, 0.62f}, {0, 0}, {0, 0});
  // The layer is a sibling of the screen's root and not a child, so hiding the root does not
  // switch the confetti off.
  auto& confetti = confettiLayer.AddComponent<ConfettiBurst>();

  SceneObject& root = UiKit::MakeRect(scene, safe, "LevelCompletedUI", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(root).StretchToParent();
  auto& view = root.AddComponent<LevelCompletedUIView>();
  view.camera = &camera;

  // Continue: a tap anywhere the other buttons are not. A clear button over
  // the whole screen, under everything else, with the hint at its foot.
  Button& next = UiKit::MakeButton(scene, root.transform(), "buttonContinue", "", Palette::kWhite, {0.5f, 0.5f},
                                   {0, 0}, {0, 0});
  RectTransform::Of(next.sceneObject()).StretchToParent();
  // Only the alphas go to zero: the image remains a raycast target and still takes the taps. Face,
  // lip and shadow have separate colours, and any one left opaque would show across the screen.
  if (auto* face = next.GetComponent<Image>()) {
    face->color.a = 0;
    face->lipColor.a = 0;
    face->shadowColor.a = 0;
  }
  view.textGoNext = &UiKit::MakeLabel(scene, next.transform(), "textGoNext", "TAP TO CONTINUE", 48, Palette::kInk);
  RectTransform& hint = view.textGoNext->rectTransform();
  // With anchors and pivot at the bottom centre, the position is the hint's lower edge: it fills
  // 225 to 335, clear of the keep and claim buttons that start at 390.
  hint.anchorMin = hint.anchorMax = hint.pivot = {0.5f, 0};
  hint.anchoredPosition = {0, 225};
  hint.sizeDelta = {900, 110};

  // The stars go over the piece, between the coin counter and the card.
  constexpr float kCardBottom = 690, kCardHeight = 380, kCardTop = kCardBottom + kCardHeight;
  constexpr float kBelowCounter = UiKit::kCoinCounterInset + UiKit::kCoinCounterHeight + 30;
  SceneObject& starsArea = UiKit::MakeRect(scene, root.transform(), "starsArea", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform& area = RectTransform::Of(starsArea);
  area.anchorMin = {0, 0};
  area.anchorMax = {1, 1};
  // Stretched over the whole screen, the area loses the card's top (690 + 380 = 1070) below and
  // the counter's strip above, and its centre shifts by half their difference. Were the strip 200
  // on a screen 1920 high, 650 would remain, centred 435 above the middle, which is exactly 1070
  // to 1720.
  area.sizeDelta = {0, -(kCardTop + kBelowCounter)};
  area.anchoredPosition = {0, (kCardTop - kBelowCounter) / 2};
  // Tall enough for the raised middle star.
  SceneObject& stars = UiKit::MakeRect(scene, starsArea.transform(), "glowStars", {0.5f, 0.5f}, {0, 0}, {640, 260});
  // Left to right, in the list as among the children. The middle star reaches 115 to each side and
  // the outer ones begin at 125, leaving 10 between; its top at 15 + 115 = 130 just meets the edge
  // of the 260 high group.
  view.glowStars = {&Star(scene, stars.transform(), {-210, -30}, 170), &Star(scene, stars.transform(), {0, 15}, 230),
                    &Star(scene, stars.transform(), {210, -30}, 170)};

  // The card: the accuracy, its bar, the coins of the level.
  SceneObject& card = UiKit::MakeRect(scene, root.transform(), "card", {0.5f, 0}, {0, kCardBottom}, {960, kCardHeight});
  Image& panel = card.AddComponent<Image>();
  panel.color = {1, 1, 1, 0.96f};
  panel.shape = ImageShape::RoundedRect;
  panel.cornerRadius = 36;
  panel.shadowColor = {0.23f, 0.18f, 0.16f, 0.22f};
  panel.raycastTarget = false;  // a tap on the card continues
  SceneObject& heading = UiKit::MakeRect(scene, card.transform(), "heading", {0.5f, 1}, {0, -22}, {800, 56});
  UiKit::MakeLabel(scene, heading.transform(), "Label", "ACCURACY", 44, Palette::kInk).color.a = 0.6f;
  SceneObject& percent = UiKit::MakeRect(scene, card.transform(), "textAccuracy", {0.5f, 1}, {0, -72}, {800, 124});
  view.textAccuracy = &UiKit::MakeLabel(scene, percent.transform(), "Label", "0%", 120, Palette::kInk);

  SceneObject& track = UiKit::MakeRect(scene, card.transform(), "progressTrack", {0.5f, 1}, {0, -206}, {800, 40});
  Image& trackImage = track.AddComponent<Image>();
  trackImage.color = Palette::kCream;
  trackImage.shape = ImageShape::RoundedRect;
  trackImage.cornerRadius = 20;
  trackImage.raycastTarget = false;
  SceneObject& fill = UiKit::MakeRect(scene, track.transform(), "imageProgress", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(fill).StretchToParent();
  Image& fillImage = fill.AddComponent<Image>();
  fillImage.color = Palette::kSun;
  fillImage.shape = ImageShape::RoundedRect;
  fillImage.cornerRadius = 20;
  // The bar grows through fillAmount, from 0 to 1, while its rectangle covers the whole track: 0.5
  // shows half of the 800. Resizing the rectangle instead would squeeze the rounded ends at low
  // values.
  fillImage.type = ImageType::Filled;
  fillImage.fillMethod = FillMethod::Horizontal;
  fillImage.fillAmount = 0;
  fillImage.raycastTarget = false;
  view.imageProgress = &fillImage;

  SceneObject& rewardRow = UiKit::MakeRect(scene, card.transform(), "rewardRow", {0.5f, 1}, {0, -256}, {600, 110});
  view.sourceCoinTransform =
      &RectTransform::Of(Picture(scene, rewardRow.transform(), "coinSource", IconKind::Coin, {0.5f, 0.5f},
                                 {-100, 0}, {96, 96}).sceneObject());
  SceneObject& reward = UiKit::MakeRect(scene, rewardRow.transform(), "textReward", {0.5f, 0.5f}, {80, 0}, {260, 110});
  view.textReward = &UiKit::MakeLabel(scene, reward.transform(), "Label", "0", 96, Palette::kInk);
  // Left-aligned, the number stays beside the coin however many digits it has: the coin ends at
  // -52 and the text's box begins at -50.
  view.textReward->alignment = TextAnchor::MiddleLeft;

  // Keep and claim each run from 20 to 460 off the middle, so they stand 40 apart and within the
  // card's width of 960. Made after the continue button, they get their taps before it.
  Button& keep = UiKit::MakeButton(scene, root.transform(), "buttonKeep", "", Palette::kTeal, {0.5f, 0},
                                   {-240, 390}, {440, 176});
  // The price is a constant of the view, so this label is written once and not handed over. The
  // claim's amount starts at 0, and its text goes to the view to be changed.
  CoinButton(scene, keep, "KEEP IT", "textKeepPrice").text = std::to_string(LevelCompletedUIView::kKeepPrice);
  Button& claim = UiKit::MakeButton(scene, root.transform(), "buttonClaimX3", "", Palette::kTomato, {0.5f, 0},
                                    {240, 390}, {440, 176});
  view.textRewardClaimed = &CoinButton(scene, claim, "CLAIM x3", "textRewardClaimed");
  Picture(scene, claim.transform(), "advert", IconKind::PlayAdvert, {1, 1}, {-10, 30}, {84, 84});
  Button& retry = UiKit::MakeButton(scene, root.transform(), "buttonRetry", "RETRY", Palette::kTeal, {0.5f, 0},
                                    {0, 600}, {360, 150});
  view.buttonKeep = &keep;
  view.buttonClaimX3 = &claim;
  view.buttonRetry = &retry;

  SceneObject& coinFly = UiKit::MakeRect(scene, root.transform(), "collectParticleCoin", {0.5f, 0.5f}, {0, 0},
                                         {0, 0});
  auto& coins = coinFly.AddComponent<CollectParticles>();
  coins.sprite = Sprite::Create(GameAssets::Instance().skins().Icon(IconKind::Coin));
  // As large as the coin in the reward row, so the flying coins match it.
  coins.size = 96;
  view.collectParticleCoin = &coins;

  // Last child: drawn and hit on top of everything while the screen is busy.
  SceneObject& blocker = UiKit::MakeRect(scene, root.transform(), "blocker", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(blocker).StretchToParent();
  // Invisible but, unlike the decorations, left as a raycast target: while active it swallows the
  // taps meant for the buttons beneath. It must therefore start inactive.
  blocker.AddComponent<Image>().color = {0, 0, 0, 0};
  blocker.SetActive(false);
  view.blocker = &blocker;

  // The view is reached through a handle tested at each press, so a press after it is destroyed
  // does nothing.
  Handle<LevelCompletedUIView> h(&view);
  keep.onClick.Add([h] { if (h) h->KeepIt(); });
  claim.onClick.Add([h] { if (h) h->ClaimX3(); });
  retry.onClick.Add([h] { if (h) h->Retry(); });
  next.onClick.Add([h] { if (h) h->GoNext(); });
  root.SetActive(false);
  return {.view = &view, .confetti = &confetti};
}

}  // namespace ws
