/*
 * Builds the menu's loading screen, offer, settings and rating popups and the fade out of plain UI
 * objects, and returns the component that runs each one. The three popups share a path: Frame
 * makes an inactive root with backdrop, panel and title, Attach adds the popup component and wires
 * it to them, and the builder then fills the panel. Button callbacks hold handles to their popup,
 * so a click after it has gone does nothing. The scene owns all the objects; callers get
 * references.
 */
#include "content/MenuPopups.h"

#include <string>

#include "content/ContentLoader.h"
#include "content/FitToParent.h"
#include "content/UiKit.h"
#include "economy/RatePopup.h"
#include "economy/SettingView.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/LoadingView.h"
#include "menu/OfferDataView.h"
#include "woodturning/PieceTitle.h"
#include "menu/TransitionImage.h"
#include "menu/WoodturningOfferView.h"
#include "progress/TextLocalize.h"

namespace ws {
namespace {

const Color kDim{0.23f, 0.18f, 0.16f, 1};
const Color kMuted{0.72f, 0.69f, 0.66f, 1};
const Color kUnlitStar{0.9f, 0.88f, 0.86f, 0.4f};  // a faded star, not a dark one
// The close button in a panel's top-right corner (canvas units).
constexpr float kCloseInset = 30;
constexpr float kCloseSize = 110;

SceneObject& Stretched(Scene& scene, Transform& parent, std::string name) {
  SceneObject& o = scene.CreateObject(std::move(name), &parent);
  RectTransform::Of(o).StretchToParent();
  return o;
}

// The component is added before it knows its text and key, so UpdateText is called by hand once
// both are set.
void Localize(Text& text, const char* key) {
  auto& l = text.sceneObject().AddComponent<TextLocalize>();
  l.textComponent = &text;
  l.key = key;
  l.UpdateText();
}

// The label is the literal text the button is built with. A null key leaves it as it is, as for
// SUBMIT; otherwise the key takes over through Localize.
Button& LabelButton(Scene& scene, Transform& parent, std::string name, const char* key, const char* label,
                    Color color, Vector2 anchor, Vector2 position, Vector2 size) {
  Button& b = UiKit::MakeButton(scene, parent, std::move(name), label, color, anchor, position, size);
  if (Transform* t = b.transform().Find("Label"); t && key) Localize(*t->sceneObject().GetComponent<Text>(), key);
  return b;
}

// The dimmed backdrop (which also catches stray touches), the white panel
// and its group; the popup component goes on `root`.
struct PopupFrame {
  SceneObject* root;
  Image* background;
  SceneObject* panel;
  CanvasGroup* group;
};

// Builds the part the popups have in common. The pointers returned are for wiring during the
// build; the scene keeps the objects.
PopupFrame Frame(Scene& scene, Transform& parent, std::string name, Vector2 size, const char* titleKey,
                 const char* title) {
  SceneObject& root = Stretched(scene, parent, std::move(name));
  // Switched off before anything is added, so the component from Attach gets its fields while the
  // root is still inactive.
  root.SetActive(false);
  SceneObject& dim = Stretched(scene, root.transform(), "Background");
  auto& background = dim.AddComponent<Image>();
  background.color = kDim;
  SceneObject& fit = Stretched(scene, root.transform(), "Fit");
  // The fitted size includes a margin round the panel: 980 by 1560 for the offers becomes 1060 by
  // 1720.
  fit.AddComponent<FitToParent>().contentSize = size + Vector2(80, 160);
  SceneObject& panel = UiKit::MakeRect(scene, fit.transform(), "Main", {0.5f, 0.5f}, {0, 0}, size);
  Image& face = UiKit::MakeRoundedImage(panel, {1, 1, 1, 0.96f}, 36);
  face.shadowColor = {0.23f, 0.18f, 0.16f, 0.25f};
  auto& group = panel.AddComponent<CanvasGroup>();
  // Clear of the close button in the corner, on both sides so it stays centred.
  const float clear = 2 * (kCloseInset + kCloseSize + 30);
  SceneObject& head = UiKit::MakeRect(scene, panel.transform(), "textTitle", {0.5f, 1}, {0, -60}, {size.x - clear, 120});
  Text& text = UiKit::MakeLabel(scene, head.transform(), "Label", title, 72, Palette::kInk);
  // The title stays on one line, as the strip above the content is only 120 high.
  text.wrap = false;
  if (titleKey) Localize(text, titleKey);
  return {&root, &background, &panel, &group};
}

// The popup component on the frame's root, wired to its panel, group and background.
template <class View>
View& Attach(const PopupFrame& f, Handle<RectTransform> View::*panel) {
  // The panel field is passed as a member pointer because the views name it differently: main in
  // RatePopup, mainRectTransform in the others. The group and background fields must have the same
  // names in each View.
  auto& view = f.root->AddComponent<View>();
  view.*panel = &RectTransform::Of(*f.panel);
  view.canvasGroup = f.group;
  view.backgroundImage = f.background;
  return view;
}

// Works for a popup type with a Hide method. It goes through Hide and does not switch the object
// off itself, so the popup handles its own closing.
template <class P>
void Close(Button& b, P& popup) {
  Handle<P> h(&popup);
  b.onClick.Add([h] {
    if (h) h->Hide();
  });
}

// Anchored to the top-right corner, so the negative inset moves it inward, down and to the left.
Button& CloseButton(Scene& scene, Transform& panel) {
  return UiKit::MakeButton(scene, panel, "buttonClose", "X", Palette::kTomato, {1, 1}, {-kCloseInset, -kCloseInset},
                           {kCloseSize, kCloseSize});
}

// One switch row: the label on the left, the on and off pills on the right.
std::pair<SceneObject*, SceneObject*> SwitchRow(Scene& scene, Transform& panel, std::string name, const char* key,
                                                const char* label, float y, Button*& button) {
  // Makes the row and hands back two things: the on and off pills as a pair, and the button
  // through the reference parameter. The pills fill the same button, so the view must show one and
  // hide the other.
  SceneObject& row = UiKit::MakeRect(scene, panel, name + "Row", {0.5f, 1}, {0, y}, {760, 130});
  SceneObject& left = UiKit::MakeRect(scene, row.transform(), "textName", {0, 0.5f}, {0, 0}, {420, 110});
  Text& text = UiKit::MakeLabel(scene, left.transform(), "Label", label, 58, Palette::kInk);
  text.alignment = TextAnchor::MiddleLeft;
  Localize(text, key);
  // The name is moved from here, so the row above had to take its copy first.
  button = &UiKit::MakeButton(scene, row.transform(), std::move(name), "", Palette::kCream, {1, 0.5f}, {0, 0},
                              {250, 110});
  SceneObject& on = Stretched(scene, button->transform(), "On");
  // The pills cover the whole button, so they let touches through to it.
  UiKit::MakeRoundedImage(on, Palette::kTeal, 36).raycastTarget = false;
  UiKit::MakeLabel(scene, on.transform(), "Label", "ON", 50, Palette::kWhite);
  SceneObject& off = Stretched(scene, button->transform(), "Off");
  UiKit::MakeRoundedImage(off, kMuted, 36).raycastTarget = false;
  UiKit::MakeLabel(scene, off.transform(), "Label", "OFF", 50, Palette::kWhite);
  return {&on, &off};
}

}  // namespace

// This one skips Frame: it has no panel to fit, no close button, and its root stays active.
LoadingView& MenuPopups::Loading(Scene& scene, Transform& parent) {
  SceneObject& root = Stretched(scene, parent, "LoadingView");
  auto& back = root.AddComponent<Image>();
  back.color = Palette::kCream;
  SceneObject& title = UiKit::MakeRect(scene, root.transform(), "textTitle", {0.5f, 0.5f}, {0, 260}, {900, 220});
  UiKit::MakeLabel(scene, title.transform(), "Label", "WOODSHOP", 170, Palette::kInk);
  SceneObject& track = UiKit::MakeRect(scene, root.transform(), "Bar", {0.5f, 0.5f}, {0, -120}, {760, 64});
  UiKit::MakeRoundedImage(track, {1, 1, 1, 0.96f}, 32).shadowColor = {0.23f, 0.18f, 0.16f, 0.15f};
  // The fill is 736 by 40 in a track of 760 by 64, which leaves a rim of 12 on each side.
  SceneObject& fill = UiKit::MakeRect(scene, track.transform(), "imageFilled", {0.5f, 0.5f}, {0, 0}, {736, 40});
  Image& bar = UiKit::MakeRoundedImage(fill, Palette::kSun, 20);
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Horizontal;
  bar.fillOrigin = Image::kOriginLeft;
  // Starts empty; raising fillAmount uncovers the bar from the left.
  bar.fillAmount = 0;
  SceneObject& label = UiKit::MakeRect(scene, root.transform(), "textLoading", {0.5f, 0.5f}, {0, -230}, {700, 90});
  Text& text = UiKit::MakeLabel(scene, label.transform(), "Label", "LOADING...", 54, Palette::kInk);
  Localize(text, "loading");
  auto& view = root.AddComponent<LoadingView>();
  view.imageFilled = &bar;
  view.textLoading = &text;
  return view;
}

WoodturningOfferView& MenuPopups::Offers(Scene& scene, Transform& parent, const MenuIcons& icons) {
  PopupFrame f = Frame(scene, parent, "WoodturningOfferView", {980, 1560}, "title_choose_piece", "CHOOSE A PIECE");
  auto& view = Attach(f, &WoodturningOfferView::mainRectTransform);
  Close(CloseButton(scene, f.panel->transform()), view);
  const Sprite& coin = icons.coin;
  const Sprite& advert = icons.advert;
  Handle<WoodturningOfferView> h(&view);
  // Cards sit two by two: 0 and 1 on top, 2 and 3 below. Their centres are 450 and 670 apart and
  // the cards 420 by 640, so the gap is 30 both ways.
  for (int i = 0; i < 4; ++i) {
    // The fourth card is the special offer: other colours and an advert tag. The order of
    // offerDatas depends on this loop too.
    const bool special = i == 3;
    const Vector2 at{(i % 2 == 0 ? -225.0f : 225.0f), (i < 2 ? 250.0f : -420.0f)};
    Button& card = UiKit::MakeButton(scene, f.panel->transform(), "offer" + std::to_string(i), "",
                                     special ? Palette::kSun : Palette::kCream, {0.5f, 0.5f}, at, {420, 640});
    card.GetComponent<Image>()->cornerRadius = 36;
    // The index is copied into the callback; it must match the card's place in offerDatas, which
    // is filled in the same order below.
    card.onClick.Add([h, i] {
      if (h) h->SelectOffer(i);
    });
    // The piece's soft shadow, then the piece over it.
    SceneObject& shadow = UiKit::MakeRect(scene, card.transform(), "imageShape2", {0.5f, 0.5f}, {14, 46}, {220, 420});
    auto& shade = shadow.AddComponent<Image>();
    shade.color = {0.23f, 0.18f, 0.16f, 0.18f};
    // The shadow has the same size and aspect rule as the piece, so the two outlines match when
    // given pictures of one shape.
    shade.preserveAspect = true;
    shade.raycastTarget = false;
    SceneObject& piece = UiKit::MakeRect(scene, card.transform(), "imageShape1", {0.5f, 0.5f}, {0, 60}, {220, 420});
    auto& picture = piece.AddComponent<Image>();
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    SceneObject& name = UiKit::MakeRect(scene, card.transform(), "textTitle", {0.5f, 0}, {0, 110}, {380, 70});
    Text& title = UiKit::MakeLabel(scene, name.transform(), "Label", "", 44, Palette::kInk);
    SceneObject& pill = UiKit::MakeRect(scene, card.transform(), "Price", {0.5f, 0}, {0, 24}, {260, 80});
    // The radius is half the height of 80, which makes the ends round.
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
    // The card's pictures and texts start empty; this component holds the handles through which
    // they can be filled. The piece is imageShape1 and its shadow imageShape2, although the shadow
    // is made first.
    auto& cardView = card.sceneObject().AddComponent<OfferDataView>();
    cardView.imageShape1 = &picture;
    cardView.imageShape2 = &shade;
    cardView.textPrice = &price;
    cardView.textTitle = &title;
    cardView.titleOf = [](std::string_view id) { return PieceTitle::Of(id); };
    view.offerDatas.push_back(&cardView);
  }
  return view;
}

SettingView& MenuPopups::Settings(Scene& scene, Transform& parent) {
  PopupFrame f = Frame(scene, parent, "SettingView", {900, 1320}, "title_settings", "SETTINGS");
  auto& view = Attach(f, &SettingView::mainRectTransform);
  Transform& panel = f.panel->transform();
  Close(CloseButton(scene, panel), view);
  // SwitchRow sets these through its reference parameter, so they are valid only after the three
  // calls below.
  Button* music = nullptr;
  Button* sound = nullptr;
  Button* vibrate = nullptr;
  // The pair comes back as on, then off, so the tie must list the enabled object first. The rows
  // are 160 apart and 130 high.
  std::tie(view.objectMusicEnabled, view.objectMusicDisabled) =
      SwitchRow(scene, panel, "buttonMusic", "settings_music", "MUSIC", -230, music);
  std::tie(view.objectSoundEnabled, view.objectSoundDisabled) =
      SwitchRow(scene, panel, "buttonSound", "settings_sound", "SOUND", -390, sound);
  std::tie(view.objectVibrateEnabled, view.objectVibrateDisabled) =
      SwitchRow(scene, panel, "buttonVibrate", "settings_vibration", "VIBRATION", -550, vibrate);
  Handle<SettingView> h(&view);
  music->onClick.Add([h] { if (h) h->ToggleMusic(); });
  sound->onClick.Add([h] { if (h) h->ToggleSound(); });
  vibrate->onClick.Add([h] { if (h) h->ToggleVibrate(); });
  LabelButton(scene, panel, "buttonRateUs", "button_rate", "RATE US", Palette::kSun, {0.5f, 0}, {0, 370}, {620, 140})
      .onClick.Add([h] { if (h) h->ButtonClicked_RateUs(); });
  LabelButton(scene, panel, "buttonPrivacy", "settings_privacy", "PRIVACY POLICY", Palette::kTeal, {0.5f, 0}, {0, 190},
              {620, 140})
      .onClick.Add([h] { if (h) h->ManageExistingPrivacySettings(); });
  SceneObject& version = UiKit::MakeRect(scene, panel, "textVersion", {0.5f, 0}, {0, 70}, {700, 70});
  // Empty here; the view holds the label so that the text can be set later.
  view.textVersion = &UiKit::MakeLabel(scene, version.transform(), "Label", "", 40, kMuted);
  return view;
}

// Has no close button: LATER is the button that closes it without a rating.
RatePopup& MenuPopups::Rate(Scene& scene, Transform& parent, const Sprite& star) {
  PopupFrame f = Frame(scene, parent, "RatePopup", {900, 900}, "title_rate", "DO YOU LIKE THE GAME?");
  auto& view = Attach(f, &RatePopup::main);
  Transform& panel = f.panel->transform();
  Handle<RatePopup> h(&view);
  // Five stars centred on the panel at 160 apart, from -320 to 320.
  for (int i = 0; i < 5; ++i) {
    SceneObject& o = UiKit::MakeRect(scene, panel, "star" + std::to_string(i + 1), {0.5f, 0.5f},
                                     {(i - 2) * 160.0f, 40}, {140, 140});
    auto& image = o.AddComponent<Image>();
    image.sprite = star;
    image.color = kUnlitStar;
    auto& b = o.AddComponent<Button>();
    // Stars count from 1 for SelectStar, while startImages is indexed from 0.
    b.onClick.Add([h, i] {
      if (h) h->SelectStar(i + 1);
    });
    view.startImages[static_cast<size_t>(i)] = &image;
  }
  // SUBMIT and LATER have the same place and size, so only one may show at a time. SUBMIT starts
  // hidden, which leaves LATER; the view gets both objects to swap them.
  Button& submit = LabelButton(scene, panel, "buttonSubmit", nullptr, "SUBMIT", Palette::kTomato, {0.5f, 0},
                               {0, 90}, {520, 140});
  submit.onClick.Add([h] { if (h) h->Submit(); });
  submit.sceneObject().SetActive(false);
  Button& later = LabelButton(scene, panel, "buttonLater", "button_later", "LATER", Palette::kTeal, {0.5f, 0},
                              {0, 90}, {520, 140});
  later.onClick.Add([h] { if (h) h->Hide(); });
  view.submitButton = &submit.sceneObject();
  view.laterButton = &later.sceneObject();
  return view;
}

// Starts switched off and with alpha 0, so switching it on does not flash white before the fade
// begins.
TransitionImage& MenuPopups::Transition(Scene& scene, Transform& parent) {
  SceneObject& o = Stretched(scene, parent, "PlayLoadingImage");
  auto& image = o.AddComponent<Image>();
  image.color = {1, 1, 1, 0};
  auto& fade = o.AddComponent<TransitionImage>();
  fade.image = &image;
  o.SetActive(false);
  return fade;
}

}  // namespace ws
