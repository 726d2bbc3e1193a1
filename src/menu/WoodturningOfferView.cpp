/*
 * Builds the offer popup and passes its presses on. Build makes the frame, then four cards in one
 * loop, each a button with an OfferDataView on the same object that points at the card's pictures
 * and labels. The cards start without pictures, prices or names; OfferDataView::Show fills them
 * through offerDatas. A press goes from the card's onClick through SelectOffer to OnSelectOffer,
 * and the popup does not close itself on it.
 */
#include "menu/WoodturningOfferView.h"

#include "economy/PopupKit.h"
#include "engine/ui/AspectLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include "engine/ui/Text.h"
#include "menu/OfferDataView.h"

namespace ws {

void WoodturningOfferView::Show() {
  PopupUI::Show();
  PlayShowAnimation(mainRectTransform.Get(), canvasGroup.Get(), backgroundImage.Get(), kBackgroundOpacity);
}

void WoodturningOfferView::Hide() {
  PlayHideAnimation(mainRectTransform.Get(), canvasGroup.Get(), backgroundImage.Get());
}

void WoodturningOfferView::Dump(nlohmann::ordered_json& out) const {
  out["prices"] = nlohmann::ordered_json::array();
  out["titles"] = nlohmann::ordered_json::array();
  for (const auto& card : offerDatas) {
    // A missing card or label adds an empty string, so entry i of both arrays still belongs to
    // card i.
    out["prices"].push_back(card && card->textPrice ? card->textPrice->text : "");
    out["titles"].push_back(card && card->textTitle ? card->textTitle->text : "");
  }
}

namespace {

constexpr Vector2 kPanel{980, 1560};
// In a window wider than tall the four cards stand in one row, so the panel
// fits the short height at full size.
constexpr Vector2 kWidePanel{1900, 940};
// Cards 640 tall centred here span -360 to 280, inside the wide panel's -470 to 470, with more
// room left at the top.
constexpr float kWideCardsY = -40;

}  // namespace

WoodturningOfferView& WoodturningOfferView::Build(Scene& scene, Transform& parent, const Sprite& coin,
                                                  const Sprite& advert,
                                                  std::function<std::string(std::string_view)> titleOf) {
  PopupKit::Frame f =
      PopupKit::MakeFrame(scene, parent, "WoodturningOfferView", kPanel, "title_choose_piece", "CHOOSE A PIECE");
  auto& view = PopupKit::Attach(f, &WoodturningOfferView::mainRectTransform);
  PopupKit::HidesOnClick(PopupKit::CloseButton(scene, f.panel->transform()), view);
  Handle<WoodturningOfferView> h(&view);
  auto& layout = f.root->AddComponent<AspectLayout>();
  // Each place holds the tall position, then the wide one; the panel also changes its size between
  // the two.
  layout.places.push_back({&RectTransform::Of(*f.panel), {0, 0}, {0, 0}, kPanel, kWidePanel});
  for (int i = 0; i < 4; ++i) {
    const bool special = i == 3;
    // Two by two in the tall panel: 0 and 1 on top, 2 and the special 3 below. Centres 450 apart
    // and cards 420 wide leave a gap of 30; so do rows 670 apart with cards 640 tall.
    const Vector2 at{(i % 2 == 0 ? -225.0f : 225.0f), (i < 2 ? 250.0f : -420.0f)};
    Button& card = UiKit::MakeButton(scene, f.panel->transform(), "offer" + std::to_string(i), "",
                                     special ? Palette::kSun : Palette::kCream, {0.5f, 0.5f}, at, {420, 640});
    card.GetComponent<Image>()->cornerRadius = 36;
    // The wide row is centred on the panel: i = 0..3 gives x = -675, -225, 225, 675, again 30
    // apart.
    layout.places.push_back({&RectTransform::Of(card.sceneObject()), at, {(i - 1.5f) * 450, kWideCardsY}});
    // The handle makes a press do nothing once the view is gone; i is captured by value, as the
    // loop variable does not live on.
    card.onClick.Add([h, i] {
      if (h) h->SelectOffer(i);
    });
    // The piece's soft shadow, then the piece over it.
    SceneObject& shadow = UiKit::MakeRect(scene, card.transform(), "imageShape2", {0.5f, 0.5f}, {14, 46}, {220, 420});
    auto& shade = shadow.AddComponent<Image>();
    shade.color = {0.23f, 0.18f, 0.16f, 0.18f};
    shade.preserveAspect = true;
    // The pictures on a card take no raycasts, so a press on them is left to the card's button.
    shade.raycastTarget = false;
    SceneObject& piece = UiKit::MakeRect(scene, card.transform(), "imageShape1", {0.5f, 0.5f}, {0, 60}, {220, 420});
    auto& picture = piece.AddComponent<Image>();
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    SceneObject& name = UiKit::MakeRect(scene, card.transform(), "textTitle", {0.5f, 0}, {0, 110}, {380, 70});
    Text& title = UiKit::MakeLabel(scene, name.transform(), "Label", "", 44, Palette::kInk);
    SceneObject& pill = UiKit::MakeRect(scene, card.transform(), "Price", {0.5f, 0}, {0, 24}, {260, 80});
    // A radius of half the pill's height of 80 makes its ends full half circles.
    UiKit::MakeRoundedImage(pill, special ? Palette::kTomato : Palette::kTeal, 40).raycastTarget = false;
    SceneObject& icon = UiKit::MakeRect(scene, pill.transform(), "Coin", {0, 0.5f}, {12, 0}, {60, 60});
    auto& iconImage = icon.AddComponent<Image>();
    iconImage.sprite = coin;
    iconImage.raycastTarget = false;
    SceneObject& number = UiKit::MakeRect(scene, pill.transform(), "textPrice", {0, 0.5f}, {84, 0}, {160, 70});
    Text& price = UiKit::MakeLabel(scene, number.transform(), "Label", "", 50, Palette::kWhite);
    if (special) {
      SceneObject& tag = UiKit::MakeRect(scene, card.transform(), "Advert", {1, 1}, {-16, -16}, {90, 90});
      auto& tagImage = tag.AddComponent<Image>();
      tagImage.sprite = advert;
      tagImage.raycastTarget = false;
    }
    auto& cardView = card.sceneObject().AddComponent<OfferDataView>();
    cardView.imageShape1 = &picture;
    // The shadow gets the same sprite as the piece, so its dark tint takes the piece's outline.
    cardView.imageShape2 = &shade;
    cardView.textPrice = &price;
    cardView.textTitle = &title;
    // Copied, not moved: each of the four cards needs its own.
    cardView.titleOf = titleOf;
    // Pushed in loop order, so an index from OnSelectOffer also finds its card here.
    view.offerDatas.push_back(&cardView);
  }
  return view;
}

}  // namespace ws
