/*
 * Each effect method hands a clip name to Play, which looks up the current player on every call,
 * so no player is kept here between calls.
 */
#include "services/AudioUtils.h"

#include "services/SoundEffectOneShotInstance.h"

namespace ws {

void AudioUtils::Play(std::string_view name) {
  if (auto* player = SoundEffectOneShotInstance::current.Get()) player->PlayAudioClip(name, 1, 1);
}

// The number is appended without padding, so 2 gives "sfx_star_2".
std::string AudioUtils::StarName(int index) { return std::string(kStarPrefix) + std::to_string(index); }

void AudioUtils::PlayAddCoin() { Play(kAddCoin); }
void AudioUtils::PlayUnlockCoin() { Play(kUnlockCoin); }
void AudioUtils::PlayClaimCoin() { Play(kClaimCoin); }
void AudioUtils::PlayButtonClick() { Play(kButtonClick); }
void AudioUtils::PlayStars(int index) { Play(StarName(index)); }
void AudioUtils::PlayPopupOpen() { Play(kPopupOpen); }
void AudioUtils::PlayLevelCompleted() { Play(kLevelCompleted); }

}  // namespace ws
