/*
 * Switches one star's light by fading or clearing its picture's alpha.
 */
#include "economy/GlowStar.h"

#include "engine/Tween.h"
#include "engine/TweenManager.h"

namespace ws {

void GlowStar::LightOn() {
  isLightOn = true;
  if (!image) return;
  TweenManager::Instance().KillTarget(this);
  Handle<Image> h = image;
  Tween::To<float>([h] { return h ? h->color.a : 1.0f; },
                   [h](float a) {
                     if (h) h->color.a = a;
                   },
                   1.0f, 0.35f)
      .SetTarget(this);
}

void GlowStar::LightOff() {
  isLightOn = false;
  // A fade still running would raise the alpha again after it is cleared, so it is killed first.
  TweenManager::Instance().KillTarget(this);
  if (image) image->color.a = 0;
}

}  // namespace ws
