#pragma once
// Draws what the stand-in advert network has on screen: a full-screen
// placeholder advert with its countdown and close control (covering the game
// and taking every touch), and the bottom banners as plain strips. Reads the
// SDK's state each frame; the only thing it ever tells the SDK is Close().
#include <array>

#include "engine/Component.h"
#include "engine/ui/ScreenUI.h"
#include "engine/Handle.h"
#include "services/SimulatedAdsSdk.h"

namespace ws {

class Button;
class RectTransform;
class SceneObject;
class Text;
class Transform;

class AdsOverlay : public Component, public ScreenUI {
 public:
  // A screen while a full-screen advert shows.
  SceneObject& ScreenObject() const override { return sceneObject(); }
  std::string ScreenName() const override { return "AdFullscreen"; }
  bool IsShowing() const override { return IsShowingFullscreen(); }

  // The network drawn; found through the advert manager when unset.
  Handle<SimulatedAdsSdk> sdk;

  // The full-screen advert's root (the backdrop that takes every touch).
  Handle<SceneObject> fullscreen;
  Handle<Text> textTitle;
  Handle<Text> textCountdown;
  // Shown once the advert may be closed; calls Close().
  Handle<Button> buttonCloseAd;
  // One strip per banner slot, along the bottom edge.
  std::array<Handle<RectTransform>, 2> bannerStrips;

  // Builds the overlay's objects under `parent` (a full-screen rectangle of a
  // canvas) and returns the component; the strips sit under the advert.
  static AdsOverlay& Build(Scene& scene, Transform& parent);

  // Whether the full-screen advert is drawn right now.
  bool IsShowingFullscreen() const;
  // Whether the strip of `slot` is drawn right now.
  bool IsShowingBanner(BannerSlot slot) const;

  void LateUpdate() override;
  // The banner no longer holds the bottom of the screen.
  void OnDestroy() override;

 private:
  SimulatedAdsSdk* Sdk();
  void SyncFullscreen(const SimulatedAdsSdk* s);
  void SyncBanner(const SimulatedAdsSdk* s, BannerSlot slot);

  // The countdown second shown (-1: none), so the label is set only on change.
  // The room each banner slot keeps for the interface: a shown banner's
  // height, held while that banner reloads (after every full-screen advert),
  // and taken for the adaptive banner as soon as it is wanted once the network
  // has filled one this run, so the interface neither drops nor jumps up.
  std::array<float, 2> keptPixels_{};
  int shownSecond_ = -2;
  int shownFormat_ = -1;
};

}  // namespace ws
