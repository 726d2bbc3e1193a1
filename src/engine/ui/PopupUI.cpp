/*
 * Shows and hides a popup, either at once or with tweens that scale the panel and fade the group
 * and background. Each tween helper first kills the tweens aimed at its target, so a new animation
 * takes over from a running one. The tweens reach their parts through handles tested on each use,
 * so a part destroyed midway is skipped.
 */
#include "engine/ui/PopupUI.h"

#include "engine/Handle.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ws {

namespace {

Tween ScaleTo(RectTransform& rect, Vector3 from, Vector3 to, float seconds) {
  TweenManager::Instance().KillTarget(&rect);
  // Written before the tween is made, so the motion starts at `from` even when the last one was
  // cut off halfway.
  rect.transform().localScale = from;
  Handle<RectTransform> h(&rect);
  return Tween::To<Vector3>([h] { return h ? h->transform().localScale : Vector3(1); },
                            [h](Vector3 v) {
                              if (h) h->transform().localScale = v;
                            },
                            to, seconds)
      .SetEase(Ease::OutBack)
      .SetTarget(&rect);
}

// Takes no start value: a group caught at alpha 0.4 goes on from 0.4.
Tween FadeGroup(CanvasGroup& group, float to, float seconds) {
  TweenManager::Instance().KillTarget(&group);
  Handle<CanvasGroup> h(&group);
  return Tween::To<float>([h] { return h ? h->alpha : 0.0f; },
                          [h](float a) {
                            if (h) h->alpha = a;
                          },
                          to, seconds)
      .SetTarget(&group);
}

void FadeImage(Image& image, float from, float to, float seconds) {
  TweenManager::Instance().KillTarget(&image);
  image.color.a = from;
  Handle<Image> h(&image);
  Tween::To<float>([h] { return h ? h->color.a : 0.0f; },
                   [h](float a) {
                     if (h) h->color.a = a;
                   },
                   to, seconds)
      .SetTarget(&image);
}

}  // namespace

void PopupUI::Show() {
  hiding_ = false;
  sceneObject().SetActive(true);
  OnShown.Invoke();
}

void PopupUI::Hide() {
  sceneObject().SetActive(false);
  OnHidden.Invoke();
}

void PopupUI::PlayShowAnimation(RectTransform* rectTransform, CanvasGroup* canvasGroup, Image* backgroundImage,
                                float backgroundOpacity) {
  hiding_ = false;
  sceneObject().SetActive(true);
  if (rectTransform) ScaleTo(*rectTransform, {0.8f, 0.8f, 1}, {1, 1, 1}, 0.4f);
  if (canvasGroup) {
    canvasGroup->interactable = false;
    Handle<CanvasGroup> h(canvasGroup);
    FadeGroup(*canvasGroup, 1, 0.2f).OnComplete([h] {
      if (h) h->interactable = true;
    });
  }
  if (backgroundImage) FadeImage(*backgroundImage, 0, backgroundOpacity, 0.2f);
}

void PopupUI::PlayHideAnimation(RectTransform* rectTransform, CanvasGroup* canvasGroup, Image* backgroundImage) {
  // An inactive popup returns here too, so OnHidden does not run for it again.
  if (hiding_ || !sceneObject().activeSelf()) return;
  hiding_ = true;
  Handle<PopupUI> self(this);
  Handle<CanvasGroup> group(canvasGroup);
  auto close = [self, group] {
    if (group) group->interactable = true;
    if (!self) return;
    // Cleared and deactivated before the notice, so a listener that shows the popup again is not
    // undone afterwards.
    self->hiding_ = false;
    self->sceneObject().SetActive(false);
    self->OnHidden.Invoke();
  };
  if (canvasGroup) {
    canvasGroup->interactable = false;
    FadeGroup(*canvasGroup, 0, 0.12f);
  }
  if (backgroundImage) FadeImage(*backgroundImage, 0.75f, 0, 0.12f);
  // The scale is the longest tween, so it carries the close; without a panel the popup closes at
  // once, not waiting for the fades.
  if (rectTransform)
    ScaleTo(*rectTransform, {1, 1, 1}, {0.85f, 0.85f, 1}, 0.2f).OnComplete(close);
  else
    close();
}

}  // namespace ws
