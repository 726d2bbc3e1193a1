#pragma once
// Draws what the stand-in advert network has on screen: a full-screen
// placeholder advert with its countdown and close control (covering the game
// and taking every touch), and the bottom banners as plain strips. Reads the
// SDK's state each frame; the only thing it ever tells the SDK is Close().
// An advert that closes by itself keeps taking taps for a moment (a tap meant
// for its CLOSE must not land on what was beneath), and a touch that began
// on the advert stays with it until it ends.
#include <array>
#include <vector>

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
  // Seconds an advert that closed by itself still takes every tap.
  static constexpr float kGraceSeconds = 0.6f;

  // A screen while a full-screen advert shows, or still holds the taps.
  SceneObject& ScreenObject() const override { return fullscreen ? *fullscreen.Get() : sceneObject(); }
  std::string ScreenName() const override { return "AdFullscreen"; }
  bool IsShowing() const override { return IsShowingFullscreen() || IsHoldingTouches(); }

  // The network drawn; found through the advert manager when unset.
  Handle<SimulatedAdsSdk> sdk;

  // The full-screen advert's root (the backdrop that takes every touch).
  Handle<SceneObject> fullscreen;
  Handle<Text> textTitle;
  Handle<Text> textCountdown;
  // Shown once the advert may be closed; calls Close().
  Handle<Button> buttonCloseAd;
  // A clear cover over everything, up after the advert while it holds the taps.
  Handle<SceneObject> touchShield;
  // One strip per banner slot, along the bottom edge.
  std::array<Handle<RectTransform>, 2> bannerStrips;

  // Builds the overlay's objects under `parent` (a full-screen rectangle of a
  // canvas) and returns the component; the strips sit under the advert.
  static AdsOverlay& Build(Scene& scene, Transform& parent);

  // Whether the full-screen advert is drawn right now.
  bool IsShowingFullscreen() const;
  // Whether the strip of `slot` is drawn right now.
  bool IsShowingBanner(BannerSlot slot) const;
  // Whether the advert, gone from the screen, still takes every tap: for
  // kGraceSeconds after it closed by itself, and while a touch that began on
  // it (or in that time) is down.
  bool IsHoldingTouches() const;

  void LateUpdate() override;
  // The banner no longer holds the bottom of the screen.
  void OnDestroy() override;

 private:
  SimulatedAdsSdk* Sdk();
  void SyncFullscreen(const SimulatedAdsSdk* s);
  void SyncBanner(const SimulatedAdsSdk* s, BannerSlot slot);
  // Follows the fingers that went down while the advert took the taps.
  void TrackTouches(bool takingTaps);

  // The countdown second shown (-1: none), so the label is set only on change.
  // The room each banner slot keeps for the interface: a shown banner's
  // height, held while that banner reloads (after every full-screen advert),
  // and taken for the adaptive banner as soon as it is wanted once the network
  // has filled one this run, so the interface neither drops nor jumps up.
  std::array<float, 2> keptPixels_{};
  int shownSecond_ = -2;
  int shownFormat_ = -1;
  // The player's CLOSE ended the advert: its taps are the player's own again.
  bool closedByPlayer_ = false;
  float graceLeft_ = 0;
  std::vector<int> heldFingers_;
};

}  // namespace ws
