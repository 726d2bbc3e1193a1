/*
 * Builds simulated adverts as interface objects and keeps them matched to the state of the
 * simulated ads network. Build creates two banner strips, the fullscreen advert and a touch
 * shield, all switched off. LateUpdate then reads the network: it syncs the banners, reserves
 * space for them at the bottom of the screen, records touches, syncs the fullscreen advert and
 * finally decides whether the shield is up. That order matters, because the touches must be judged
 * against what was showing before the advert is switched. Clicks go the other way, from the
 * buttons through Sdk() to the network.
 */
#include "content/AdsOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FitToParent.h"
#include "economy/UiKit.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "progress/LocalizeManager.h"
#include "services/DirectAdsManager.h"
#include "services/MediatedAdsManager.h"

namespace ws {
namespace {

// The language table's text for `key`, or the authored English.
std::string Localized(std::string_view key, std::string_view english) {
  // The instance is fetched only if one exists. No manager, an unknown key and an empty entry all
  // end in the English text.
  const LocalizeManager* l = LocalizeManager::IsInstanceExisting() ? LocalizeManager::Instance() : nullptr;
  const std::string* text = l ? l->GetTextString(key) : nullptr;
  return text && !text->empty() ? *text : std::string(english);
}

}  // namespace

namespace {

const Color kBackdrop = Palette::kTomato;
const Color kApricot = ColorFromHex("#F2C9A0");
const Color kOak = ColorFromHex("#C89A5E");
const Color kWalnut = ColorFromHex("#7A5232");
const Color kSteel = ColorFromHex("#8E9AA3");
const Color kShadow{0.23f, 0.18f, 0.16f, 0.22f};

// Scales the colour but keeps its alpha; the lips under the blade and the install button take
// their shade from it.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

void Stretch(SceneObject& o) { RectTransform::Of(o).StretchToParent(); }

// The small "Ad" mark every advert carries.
void AdBadge(Scene& scene, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
  // Corner and letter size follow the height: a badge 72 high gets corners of 21.6 and letters of
  // 44.64.
  SceneObject& badge = UiKit::MakeRect(scene, parent, "AdBadge", anchor, position, size);
  UiKit::MakeRoundedImage(badge, Palette::kSun, size.y * 0.3f).raycastTarget = false;
  UiKit::MakeLabel(scene, badge.transform(), "Label", "Ad", size.y * 0.62f, Palette::kInk);
}

// A chunky chisel lying across the picture: wooden handle, brass ferrule, steel blade.
void Chisel(Scene& scene, Transform& parent) {
  SceneObject& tool = UiKit::MakeRect(scene, parent, "Chisel", {0.5f, 0.5f}, {0, 0}, {640, 120});
  // The parts are children of the tool, so this one turn tilts them together.
  tool.transform().localRotation = glm::angleAxis(glm::radians(28.0f), Vector3(0, 0, 1));
  SceneObject& blade = UiKit::MakeRect(scene, tool.transform(), "Blade", {1, 0.5f}, {0, 0}, {330, 64});
  // With anchor and pivot both on the right end, the blade fills 310 to 640 of the tool's 640
  // units; the handle, pinned to the left in the same way, fills 0 to 300.
  RectTransform::Of(blade).pivot = {1, 0.5f};
  Image& steel = UiKit::MakeRoundedImage(blade, kSteel, 10);
  steel.lipHeight = 10;
  steel.lipColor = Darker(kSteel, 0.7f);
  SceneObject& ferrule = UiKit::MakeRect(scene, tool.transform(), "Ferrule", {0, 0.5f}, {280, 0}, {56, 100});
  UiKit::MakeRoundedImage(ferrule, Palette::kSun, 14);
  SceneObject& handle = UiKit::MakeRect(scene, tool.transform(), "Handle", {0, 0.5f}, {0, 0}, {300, 120});
  RectTransform::Of(handle).pivot = {0, 0.5f};
  Image& wood = UiKit::MakeRoundedImage(handle, kOak, 56);
  wood.lipHeight = 12;
  wood.lipColor = kWalnut;
  for (SceneObject* o : {&blade, &ferrule, &handle}) o->GetComponent<Image>()->raycastTarget = false;
}

// A strip along the bottom edge, as wide as its parent. Its height stays 0 here because the
// network decides it; SyncBanner sets it later, so the badge and button take their heights as
// shares of the strip.
SceneObject& BuildStrip(Scene& scene, Transform& parent, const char* name) {
  SceneObject& strip = scene.CreateObject(name, &parent);
  RectTransform& rt = RectTransform::Of(strip);
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = {0, 0};
  // A real banner swallows the touches that land on it.
  strip.AddComponent<Image>().color = Palette::kWhite;

  SceneObject& edge = scene.CreateObject("Edge", &strip.transform());
  RectTransform& e = RectTransform::Of(edge);
  e.anchorMin = {0, 1};
  e.anchorMax = {1, 1};
  e.pivot = {0.5f, 1};
  e.sizeDelta = {0, 4};
  auto& line = edge.AddComponent<Image>();
  line.color = {Palette::kInk.r, Palette::kInk.g, Palette::kInk.b, 0.18f};
  line.raycastTarget = false;

  SceneObject& badge = scene.CreateObject("AdBadge", &strip.transform());
  RectTransform& b = RectTransform::Of(badge);
  b.anchorMin = {0, 0.25f};
  b.anchorMax = {0, 0.75f};
  b.pivot = {0, 0.5f};
  b.anchoredPosition = {28, 0};
  b.sizeDelta = {84, 0};
  UiKit::MakeRoundedImage(badge, Palette::kSun, 14).raycastTarget = false;
  Text& ad = UiKit::MakeLabel(scene, badge.transform(), "Label", "Ad", 40, Palette::kInk);
  ad.resizeTextMinSize = 12;

  SceneObject& label = scene.CreateObject("Label", &strip.transform());
  RectTransform& l = RectTransform::Of(label);
  // Between the badge (28 + 84) and the button (190 + 28), with a gap each side.
  l.StretchToParent();
  // 136 is 28 + 84 and 242 is 190 + 28, each with a gap of 24. On a strip 1080 wide the label runs
  // from 136 to 838: 702 wide, its centre moved 53 to the left.
  l.sizeDelta = {-(136 + 242), -16};
  l.anchoredPosition = {(136 - 242) * 0.5f, 0};
  Text& text = UiKit::MakeLabel(scene, label.transform(), "Text", "Woodshop Tools \xE2\x80\x94 Ad", 52, Palette::kInk);
  text.wrap = false;
  text.resizeTextMinSize = 14;

  // Build looks this child up by name to attach the click, so the two names must stay the same.
  SceneObject& open = scene.CreateObject("buttonOpenAd", &strip.transform());
  RectTransform& o = RectTransform::Of(open);
  o.anchorMin = {1, 0.2f};
  o.anchorMax = {1, 0.8f};
  o.pivot = {1, 0.5f};
  o.anchoredPosition = {-28, 0};
  o.sizeDelta = {190, 0};
  UiKit::MakeRoundedImage(open, Palette::kTeal, 24);
  open.AddComponent<Button>();
  Text& cta = UiKit::MakeLabel(scene, open.transform(), "Label", "OPEN", 44, Palette::kWhite);
  cta.resizeTextMinSize = 12;

  strip.SetActive(false);
  return strip;
}

}  // namespace

// Siblings are created from back to front: the banners, then the fullscreen advert over them, then
// the shield over both. Changing the order changes what covers what.
AdsOverlay& AdsOverlay::Build(Scene& scene, Transform& parent) {
  SceneObject& root = scene.CreateObject("AdsOverlay", &parent);
  Stretch(root);
  auto& overlay = root.AddComponent<AdsOverlay>();

  // The array is indexed by the numeric value of BannerSlot everywhere else, so these positions
  // must agree with the enum.
  overlay.bannerStrips[0] = &RectTransform::Of(BuildStrip(scene, root.transform(), "bannerAdaptive"));
  overlay.bannerStrips[1] = &RectTransform::Of(BuildStrip(scene, root.transform(), "bannerCollapsible"));
  // The click callbacks keep this handle instead of a reference and test it on each click, since
  // they may outlive the overlay.
  Handle<AdsOverlay> self(&overlay);
  for (BannerSlot slot : {BannerSlot::Adaptive, BannerSlot::Collapsible}) {
    Transform* open = overlay.bannerStrips[static_cast<size_t>(slot)]->transform().Find("buttonOpenAd");
    if (Button* b = open ? open->sceneObject().GetComponent<Button>() : nullptr)
      b->onClick.Add([self, slot] {
        if (SimulatedAdsSdk* s = self ? self->Sdk() : nullptr) s->ClickBanner(slot);
      });
  }

  // The advert covers the whole screen and takes every touch meant for the game.
  SceneObject& full = scene.CreateObject("AdFullscreen", &root.transform());
  Stretch(full);
  full.AddComponent<Image>().color = kBackdrop;
  SceneObject& safe = scene.CreateObject("SafeArea", &full.transform());
  Stretch(safe);
  // The fullscreen advert lies over the banners, so it has no need to make way for the space
  // LateUpdate reserves for them.
  safe.AddComponent<SafeArea>().keepClearOfReserved = false;
  Transform& area = safe.transform();

  AdBadge(scene, area, {0, 1}, {48, -56}, {120, 72});
  SceneObject& title = UiKit::MakeRect(scene, area, "textTitle", {0.5f, 1}, {0, -220}, {960, 130});
  Text& titleText = UiKit::MakeLabel(scene, title.transform(), "Label", "ADVERTISEMENT", 92, Palette::kWhite);

  // The card keeps clear of the title above and the countdown below; on a
  // short window it shrinks to fit between them.
  constexpr float kAboveCard = 370, kBelowCard = 380;
  SceneObject& room = UiKit::MakeRect(scene, area, "CardRoom", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform& roomRect = RectTransform::Of(room);
  roomRect.anchorMin = {0, 0};
  roomRect.anchorMax = {1, 1};
  // The offset of 5 makes up for the unequal margins. In an area 1920 high the room is 1170 high,
  // from 380 to 1550 above the bottom.
  roomRect.sizeDelta = {0, -(kAboveCard + kBelowCard)};
  roomRect.anchoredPosition = {0, (kBelowCard - kAboveCard) / 2};
  SceneObject& fit = scene.CreateObject("CardFit", &room.transform());
  Stretch(fit);
  // Slightly larger than the 900 x 1320 card, which leaves 20 units free at each side and 10 above
  // and below.
  fit.AddComponent<FitToParent>().contentSize = {940, 1340};
  SceneObject& card = UiKit::MakeRect(scene, fit.transform(), "Card", {0.5f, 0.5f}, {0, 0}, {900, 1320});
  Image& panel = UiKit::MakeRoundedImage(card, {1, 1, 1, 0.96f}, 36);
  panel.shadowColor = kShadow;
  panel.shadowOffset = {0, -16};
  panel.shadowBlur = 40;

  SceneObject& picture = UiKit::MakeRect(scene, card.transform(), "Picture", {0.5f, 1}, {0, -60}, {780, 640});
  UiKit::MakeRoundedImage(picture, kApricot, 36);
  Chisel(scene, picture.transform());

  SceneObject& product = UiKit::MakeRect(scene, card.transform(), "Product", {0.5f, 1}, {0, -740}, {800, 120});
  UiKit::MakeLabel(scene, product.transform(), "Label", "Woodshop Tools", 88, Palette::kInk);
  SceneObject& line = UiKit::MakeRect(scene, card.transform(), "Tagline", {0.5f, 1}, {0, -870}, {800, 90});
  Text& tagline = UiKit::MakeLabel(scene, line.transform(), "Label", "Sharp chisels for every lathe", 54,
                                   {Palette::kInk.r, Palette::kInk.g, Palette::kInk.b, 0.75f});
  tagline.bold = false;

  // Looks like the store button of an advert, but it is only a picture.
  SceneObject& install = UiKit::MakeRect(scene, card.transform(), "Install", {0.5f, 0}, {0, 90}, {560, 156});
  Image& installFace = UiKit::MakeRoundedImage(install, Palette::kTeal, 52);
  installFace.lipHeight = 14;
  installFace.lipColor = Darker(Palette::kTeal, 0.72f);
  UiKit::MakeLabel(scene, install.transform(), "Label", "INSTALL", 66, Palette::kWhite);

  SceneObject& countdown = UiKit::MakeRect(scene, area, "textCountdown", {0.5f, 0}, {0, 250}, {900, 110});
  Text& countdownText = UiKit::MakeLabel(scene, countdown.transform(), "Label", "", 72, Palette::kWhite);

  // Last, so nothing covers it.
  Button& close = UiKit::MakeButton(scene, area, "buttonCloseAd", "CLOSE", Palette::kInk, {1, 1}, {-48, -44},
                                    {280, 124});
  // The flag is set before the network closes the advert, so that the LateUpdate which sees it
  // gone knows the player did it and adds no grace time.
  close.onClick.Add([self] {
    if (!self) return;
    self->closedByPlayer_ = true;
    if (SimulatedAdsSdk* s = self->Sdk()) s->Close();
  });
  close.sceneObject().SetActive(false);

  // Over everything the overlay holds, the banners too.
  SceneObject& shield = scene.CreateObject("AdTouchShield", &root.transform());
  Stretch(shield);
  // Fully transparent: the image is there to catch touches, not to be seen.
  shield.AddComponent<Image>().color = {0, 0, 0, 0};
  shield.SetActive(false);
  overlay.touchShield = &shield;

  overlay.fullscreen = &full;
  overlay.textTitle = &titleText;
  overlay.textCountdown = &countdownText;
  overlay.buttonCloseAd = &close;
  full.SetActive(false);
  return overlay;
}

SimulatedAdsSdk* AdsOverlay::Sdk() {
  // Looked up again on each call until it succeeds, as the manager may appear after the overlay.
  // With no manager or a different kind of network the result is null, and the callers then treat
  // nothing as showing.
  if (!sdk)
    if (auto* m = MediatedAdsManager::Existing()) sdk = dynamic_cast<SimulatedAdsSdk*>(m->sdk());
  return sdk.Get();
}

bool AdsOverlay::IsShowingFullscreen() const {
  const SceneObject* o = fullscreen.Get();
  return o && o->activeInHierarchy();
}

bool AdsOverlay::IsShowingBanner(BannerSlot slot) const {
  const RectTransform* rt = bannerStrips[static_cast<size_t>(slot)].Get();
  return rt && rt->sceneObject().activeInHierarchy();
}

bool AdsOverlay::IsHoldingTouches() const {
  const SceneObject* o = touchShield.Get();
  return o && o->activeInHierarchy();
}

// The reserved height is static and would outlast the overlay, leaving the interface raised over
// an empty strip.
void AdsOverlay::OnDestroy() { SafeArea::reservedBottomPixels = 0; }

// Keeps the ids of fingers that went down while the advert or shield was taking touches, until
// they lift. LateUpdate holds the shield up for them, so a press begun on an advert cannot end on
// the game.
void AdsOverlay::TrackTouches(bool takingTaps) {
  const auto& touches = Input::touches();
  // A finger missing from this frame's list counts as lifted; otherwise its id would keep the
  // shield up for good. This runs before the early return, so fingers are released even when no
  // new ones are recorded.
  std::erase_if(heldFingers_, [&](int id) {
    const auto t = std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
    return t == touches.end() || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
  });
  if (!takingTaps) return;
  for (const Touch& t : touches)
    if (t.phase == TouchPhase::Began) heldFingers_.push_back(t.fingerId);
}

void AdsOverlay::LateUpdate() {
  // After every Update: what is drawn is what the network holds at the end of the frame.
  const SimulatedAdsSdk* s = Sdk();
  // Comes before the reservation below, which asks IsShowingBanner and so depends on the strips
  // being switched already.
  SyncBanner(s, BannerSlot::Adaptive);
  SyncBanner(s, BannerSlot::Collapsible);
  // The game's interface moves up over a showing banner instead of under it.
  float reserved = 0;
  const DirectAdsManager* direct = DirectAdsManager::Existing();
  for (BannerSlot slot : {BannerSlot::Adaptive, BannerSlot::Collapsible}) {
    // The pixels reserved for this slot last frame. Above 0 they show that the banner already had
    // its place, which it then keeps while it loads anew, so the interface does not drop and rise
    // again.
    float& kept = keptPixels_[static_cast<size_t>(slot)];
    // Lets the adaptive banner claim its place while still loading, before it is first seen. The
    // collapsible one gets none until it has shown.
    const bool wanted = slot == BannerSlot::Adaptive && direct && direct->isShowingBannerAd && s &&
                        s->HasFilledBanner(slot);
    if (s && IsShowingBanner(slot))
      kept = s->BannerHeightInPixels(slot);
    else if (s && s->IsBannerLoading(slot) && (kept > 0 || wanted))
      kept = s->BannerHeightInPixels(slot);
    else
      kept = 0;
    // Both strips stand on the same bottom edge, so the taller one decides: 150 and 400 pixels
    // reserve 400, not 550.
    reserved = std::max(reserved, kept);
  }
  SafeArea::reservedBottomPixels = reserved;

  // This frame's touches met what was up during it: the advert or the shield.
  const bool wasShowing = IsShowingFullscreen();
  // Must run before SyncFullscreen, which may take the advert down; a touch that began in its last
  // frame still belongs to it.
  TrackTouches(wasShowing || IsHoldingTouches());
  SyncFullscreen(s);
  const bool showing = IsShowingFullscreen();
  if (wasShowing && !showing) {
    // An advert that ends by itself may vanish under a tap meant for it, so the shield stays up a
    // little longer. After the close button no such wait is needed.
    graceLeft_ = closedByPlayer_ ? 0.0f : kGraceSeconds;
    closedByPlayer_ = false;
  } else {
    // Unscaled time, so a paused or slowed game does not stretch the grace period.
    graceLeft_ = std::max(0.0f, graceLeft_ - Time::unscaledDeltaTime);
  }
  if (SceneObject* shield = touchShield.Get()) {
    // The advert takes touches itself while it is up. Afterwards both conditions must clear: a
    // finger still resting on the screen keeps the shield up even when the grace time has run out.
    const bool up = !showing && (graceLeft_ > 0 || !heldFingers_.empty());
    if (shield->activeSelf() != up) shield->SetActive(up);
  }
}

void AdsOverlay::SyncFullscreen(const SimulatedAdsSdk* s) {
  SceneObject* full = fullscreen.Get();
  if (!full) return;
  const bool showing = s && s->IsShowingFullscreen();
  if (full->activeSelf() != showing) full->SetActive(showing);
  if (!showing) {
    // The seconds shown are never below 0, so -2 matches none and the next advert writes its
    // countdown afresh.
    shownSecond_ = -2;
    shownFormat_ = -1;
    return;
  }
  const AdFormat format = s->FullscreenFormat();
  const bool rewarded = format == AdFormat::Rewarded;
  if (shownFormat_ != static_cast<int>(format)) {
    shownFormat_ = static_cast<int>(format);
    // The countdown's wording depends on the format too, so it has to be rewritten even if the
    // second is the same.
    shownSecond_ = -2;
    if (Text* t = textTitle.Get())
      t->text = Localized(rewarded ? "ads_title_rewarded" : "ads_title", rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT");
  }
  const float left = s->FullscreenSecondsLeft();
  // Rounded up, so 4.2 seconds read as 5 and 0.3 as 1; the text goes empty just when the close
  // button appears.
  const int second = left > 0 ? static_cast<int>(std::ceil(left)) : 0;
  if (second != shownSecond_) {
    shownSecond_ = second;
    if (Text* t = textCountdown.Get())
      t->text = second > 0 ? Localized(rewarded ? "ads_reward_in" : "ads_close_in", rewarded ? "Reward in" : "Close in") +
                                 " " + std::to_string(second)
                           : "";
  }
  if (Button* b = buttonCloseAd.Get()) {
    const bool closable = left <= 0;
    if (b->sceneObject().activeSelf() != closable) b->sceneObject().SetActive(closable);
  }
}

void AdsOverlay::SyncBanner(const SimulatedAdsSdk* s, BannerSlot slot) {
  RectTransform* strip = bannerStrips[static_cast<size_t>(slot)].Get();
  if (!strip) return;
  const float pixels = s ? s->BannerHeightInPixels(slot) : 0.0f;
  // A banner of no height counts as hidden, even if the network calls it visible.
  const bool visible = s && s->IsBannerVisible(slot) && pixels > 0;
  SceneObject& o = strip->sceneObject();
  if (o.activeSelf() != visible) o.SetActive(visible);
  if (!visible) return;
  const Canvas* canvas = strip->canvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // Turns screen pixels into canvas units: 150 pixels at a scale of 1.5 make 100 units. The lower
  // bound prevents a division by zero.
  strip->sizeDelta.y = pixels / std::max(scale, 1e-3f);
}

}  // namespace ws
