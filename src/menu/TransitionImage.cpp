/*
 * Fades one full-screen image in and out and reports when each fade ends. Show and Hide both go
 * through FadeTo, which allows one fade at a time on the image. The object is active only from a
 * Show until the following Hide has finished.
 */
#include "menu/TransitionImage.h"

#include "economy/PopupKit.h"

#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/ui/Image.h"

namespace ws {
namespace {

Tween FadeTo(Image& image, float alpha, float seconds) {
  // Without this a Hide begun during a Show would leave two tweens writing the same alpha.
  TweenManager::Instance().KillTarget(&image);
  Handle<Image> h(&image);
  return Tween::To<float>([h] { return h ? h->color.a : 0.0f; },
                          [h](float a) {
                            if (h) h->color.a = a;
                          },
                          alpha, seconds)
      .SetTarget(&image);
}

}  // namespace

void TransitionImage::Show(float duration, std::function<void()> OnComplete) {
  // With no image nothing fades and OnComplete is not run.
  if (!image) return;
  image->sceneObject().SetActive(true);
  image->color = {1, 1, 1, 0};
  FadeTo(*image, 1, duration).OnComplete([done = std::move(OnComplete)] {
    if (done) done();
  });
}

void TransitionImage::Hide(float duration, std::function<void()> OnComplete) {
  if (!image) return;
  Handle<Image> h = image;
  // Starts from the present alpha, so a half-done Show fades back without a jump.
  FadeTo(*image, 0, duration).OnComplete([h, done = std::move(OnComplete)] {
    if (h) h->sceneObject().SetActive(false);
    if (done) done();
  });
}

TransitionImage& TransitionImage::Build(Scene& scene, Transform& parent) {
  SceneObject& o = PopupKit::Stretched(scene, parent, "PlayLoadingImage");
  auto& image = o.AddComponent<Image>();
  image.color = {1, 1, 1, 0};
  auto& fade = o.AddComponent<TransitionImage>();
  fade.image = &image;
  o.SetActive(false);
  return fade;
}

}  // namespace ws
