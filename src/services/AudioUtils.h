#pragma once
// The game's named effects, played through SoundEffectOneShotInstance::current
// at volume 1 and pitch 1. Without a current instance they play nothing.
#include <string>
#include <string_view>

namespace ws {

class AudioUtils {
 public:
  static constexpr std::string_view kAddCoin = "sfx_coin";
  static constexpr std::string_view kUnlockCoin = "sfx_coin_unlock";
  static constexpr std::string_view kClaimCoin = "sfx_claim_coin";
  static constexpr std::string_view kButtonClick = "button";
  static constexpr std::string_view kStarPrefix = "sfx_star_";
  static constexpr std::string_view kPopupOpen = "sfx_open";
  static constexpr std::string_view kLevelCompleted = "sfx_completed";

  // One tick of a coin-count burst.
  static void PlayAddCoin();
  // Coins spent on an unlock, a kept piece, opening the laser mode.
  static void PlayUnlockCoin();
  // The tripled reward is granted.
  static void PlayClaimCoin();
  static void PlayButtonClick();
  // "sfx_star_" followed by `index` (1..3 on the level-complete screen).
  static void PlayStars(int index);
  static void PlayPopupOpen();
  static void PlayLevelCompleted();

  // Plays any effect by name.
  static void Play(std::string_view name);
  // The effect name of star `index`.
  static std::string StarName(int index);
};

}  // namespace ws
