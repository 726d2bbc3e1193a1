#pragma once
// One chest of the reward chest: closed (idle), thrown open, and the coins it
// paid shown over it.
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Sprite.h"

namespace ws {

class CanvasGroup;
class Image;
class Text;

class ChestItem : public Component {
 public:
  static constexpr std::string_view kIdle = "ChestIdle";
  static constexpr std::string_view kOpen = "ChestOpen";

  // The chest's picture and its two looks (the clips "ChestIdle" and "ChestOpen").
  Handle<Image> animation;
  Sprite closedSprite, openSprite;
  Handle<CanvasGroup> rewardCanvasGroup;
  Handle<Image> coinBigIcon;
  Handle<Image> coinNormalIcon;
  Handle<Text> textCoin;

  // Closed, with no amount shown.
  void ResetState();
  // "ChestIdle" or "ChestOpen": the lid thrown back with a squash and bounce.
  void PlayAnimation(std::string_view clip = kOpen);
  // Fades the amount in over 0.25 s, with the big or the normal coin.
  void ShowCoinReward(int amount, bool isBigCoin);
  // The clip last played.
  std::string_view clip() const { return clip_; }

 private:
  std::string_view clip_ = kIdle;
};

}  // namespace ws
