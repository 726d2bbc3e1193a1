/*
 * Assembles the top layer of the interface in code and connects process-wide hooks to it. Creation
 * builds the adverts and then the banner, records the overlay as the current one, and points the
 * notice sink and the button click sound at their handlers. A notice then travels from the sink to
 * GameUtils::ShowNoti. Destroying the current overlay takes the hooks down again, while an overlay
 * that has been replaced leaves them alone.
 */
#include "content/OverlayCanvas.h"

#include "content/AdsOverlay.h"
#include "economy/UiKit.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "progress/GameUtilsNoti.h"
#include "progress/NotificationView.h"
#include "services/AudioUtils.h"
#include "services/Notice.h"

namespace ws {
namespace {

// The notice banner: a white pill in the upper half that lets touches through.
NotificationView& BuildNotificationView(Scene& scene, Transform& parent) {
  SceneObject& holder = scene.CreateObject("NotificationView", &parent);
  RectTransform::Of(holder).StretchToParent();
  auto& view = holder.AddComponent<NotificationView>();

  SceneObject& banner = UiKit::MakeRect(scene, holder.transform(), "Banner", {0.5f, 0.5f}, {0, 420}, {900, 160});
  auto& group = banner.AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  auto& panel = banner.AddComponent<Image>();
  panel.color = {1, 1, 1, 0.96f};
  panel.shape = ImageShape::RoundedRect;
  panel.cornerRadius = 36;
  panel.shadowColor = {0.23f, 0.18f, 0.16f, 0.22f};
  panel.shadowOffset = {0, -12};
  panel.shadowBlur = 32;
  panel.raycastTarget = false;
  SceneObject& label = scene.CreateObject("textMessage", &banner.transform());
  RectTransform& lr = RectTransform::Of(label);
  lr.StretchToParent();
  // On the stretched rect a negative size delta is an inset: the 900 by 160 banner leaves 836 by
  // 136 for the text.
  lr.sizeDelta = {-64, -24};
  Text& text = UiKit::MakeLabel(scene, label.transform(), "Label", "", 60, Palette::kInk);
  text.wrap = false;

  view.rectTransform = &RectTransform::Of(banner);
  view.canvasGroup = &group;
  view.textMessage = &text;
  // Switched off once the view has its references, so no empty pill shows before a notice arrives.
  banner.SetActive(false);
  return view;
}

}  // namespace

OverlayCanvas& OverlayCanvas::Create(Scene& scene) {
  // One event system per scene, whoever builds the first screen.
  if (!scene.FindObjectOfType<EventSystem>(true)) scene.CreateObject("EventSystem").AddComponent<EventSystem>();

  SceneObject& root = scene.CreateObject("OverlayCanvas");
  RectTransform::Of(root);
  auto& c = root.AddComponent<Canvas>();
  c.sortingOrder = kSortingOrder;
  auto& overlay = root.AddComponent<OverlayCanvas>();
  overlay.canvas = &c;
  // Children draw in order: adverts first, the notice over them.
  overlay.adsOverlay = &AdsOverlay::Build(scene, root.transform());
  // The banner hangs under the safe area; the adverts hang on the root, outside it.
  SceneObject& safe = scene.CreateObject("SafeArea", &root.transform());
  RectTransform::Of(safe).StretchToParent();
  safe.AddComponent<SafeArea>();
  overlay.notificationView = &BuildNotificationView(scene, safe.transform());

  current_ = &overlay;
  Notice::SetSink([](const std::string& message) { GameUtils::ShowNoti(message); });
  Button::clickSound = [] { AudioUtils::PlayButtonClick(); };
  return overlay;
}

void OverlayCanvas::OnDestroy() {
  // If overlay B is created before A is destroyed, A finds B here and leaves B's sink and sound in
  // place.
  if (current_ && current_.Get() != this) return;  // a newer overlay owns the wiring
  current_.Reset();
  Notice::SetSink(nullptr);
  Button::clickSound = nullptr;
}

}  // namespace ws
