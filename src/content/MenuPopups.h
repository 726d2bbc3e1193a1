#pragma once
// The menu's screens and popups, built in the game's look: the loading
// screen, the offer popup, the settings and the rating prompt, the fade.
#include "engine/Scene.h"

namespace ws {

struct MenuIcons;
struct Sprite;
class LoadingView;
class RatePopup;
class SettingView;
class TransitionImage;
class WoodturningOfferView;

class MenuPopups {
 public:
  // Each builds its screen under `parent` (a canvas's safe area), inactive
  // except the loading screen, which starts shown.
  static LoadingView& Loading(Scene& scene, Transform& parent);
  // Four cards with the coin and advert icons.
  static WoodturningOfferView& Offers(Scene& scene, Transform& parent, const MenuIcons& icons);
  static SettingView& Settings(Scene& scene, Transform& parent);
  static RatePopup& Rate(Scene& scene, Transform& parent, const Sprite& star);
  static TransitionImage& Transition(Scene& scene, Transform& parent);
};

}  // namespace ws
