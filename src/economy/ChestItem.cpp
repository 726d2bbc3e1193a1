/*
 * Switches a chest between its closed and open pictures and shows the coins it paid. The two clips
 * are not recorded animations: idle is a plain sprite at normal scale, and open is a sprite swap
 * plus a tween of the scale. ResetState hides the reward and goes back to idle, so a chest can be
 * used again.
 */
#include "economy/ChestItem.h"

#include <string>

#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StagedEntrance.h"
#include "engine/ui/Text.h"

namespace ws {

void ChestItem::ResetState() {
  if (rewardCanvasGroup) rewardCanvasGroup->sceneObject().SetActive(false);
  PlayAnimation(kIdle);
}

void ChestItem::PlayAnimation(std::string_view clip) {
  // Anything but kOpen counts as idle. Storing the class's own constant keeps clip_ valid after
  // the caller's string is gone, and it is recorded even without a picture.
  clip_ = clip == kOpen ? kOpen : kIdle;
  if (!animation) return;
  Image& picture = *animation;
  Transform* t = &picture.transform();
  // An opening bounce still running would go on writing the scale over the values set below.
  TweenManager::Instance().KillTarget(t);
  if (clip_ == kIdle) {
    picture.sprite = closedSprite;
    t->localScale = Vector3(1);
    return;
  }
  picture.sprite = openSprite;
  // Squashed as the lid flies up, then settling with an overshoot.
  t->localScale = {1.18f, 0.82f, 1};
  Handle<Image> h(&picture);
  Tween::To<Vector3>([h] { return h ? h->transform().localScale : Vector3(1); },
                     [h](Vector3 s) {
                       if (h) h->transform().localScale = s;
                     },
                     Vector3(1), 0.35f)
      .SetEase(Ease::OutBack)
      .SetTarget(t);
}

void ChestItem::ShowCoinReward(int amount, bool isBigCoin) {
  if (rewardCanvasGroup) {
    CanvasGroup& group = *rewardCanvasGroup;
    group.sceneObject().SetActive(true);
    StagedEntrance::FadeIn(group, 0.25f, 0, kDefaultEase);
  }
  if (coinBigIcon) coinBigIcon->sceneObject().SetActive(isBigCoin);
  if (coinNormalIcon) coinNormalIcon->sceneObject().SetActive(!isBigCoin);
  if (textCoin) textCoin->text = std::to_string(amount);
}

}  // namespace ws
