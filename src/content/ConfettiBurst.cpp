/*
 * Throws a burst of paper pieces and moves them by hand each frame. Play() fills pool_ with hidden
 * images and starts one entry in pieces_ for each usable image; Update() moves, fades and retires
 * those entries. Images stay in the pool for the next burst, so only pieces_ tells whether one is
 * running.
 */
#include "content/ConfettiBurst.h"

#include <array>
#include <cmath>

#include "economy/Palette.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ws {

void ConfettiBurst::Play() {
  // Playing again during a burst restarts it: the old pieces are dropped first, so no image is
  // driven by two entries.
  Stop();
  const std::array colors = {Palette::kTeal, Palette::kTomato, Palette::kSun, Palette::kWhite};
  // Creates only what is lacking, so later bursts reuse the images unless count has been raised.
  while (static_cast<int>(pool_.size()) < count) {
    SceneObject& o = sceneObject().scene().CreateObject("Confetti", &transform());
    RectTransform::Of(o);
    Image& image = o.AddComponent<Image>();
    image.shape = ImageShape::RoundedRect;
    image.cornerRadius = 4;
    image.raycastTarget = false;
    o.SetActive(false);
    pool_.push_back(&image);
  }
  for (int i = 0; i < count; ++i) {
    // An image destroyed meanwhile leaves an empty handle, and the burst is simply one piece
    // smaller.
    if (!pool_[i]) continue;
    Image& image = *pool_[i];
    image.color = colors[static_cast<size_t>(i) % colors.size()];
    RectTransform::Of(image.sceneObject()).sizeDelta = {Random::Range(18.0f, 30.0f), Random::Range(30.0f, 52.0f)};
    image.sceneObject().SetActive(true);
    // Two fountains from the lower corners of the piece's place, aimed inwards.
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float angle = glm::radians(90.0f - side * Random::Range(10.0f, 40.0f));
    const float speed = Random::Range(1500.0f, 2600.0f);
    // Starting ages differ by up to 0.2 s, so the pieces do not all fade and vanish in the same
    // frame.
    pieces_.push_back({.image = pool_[i],
                       .position = {side * Random::Range(300.0f, 480.0f), Random::Range(-200.0f, 0.0f)},
                       .velocity = Vector2(std::cos(angle), std::sin(angle)) * speed,
                       .rotation = Random::Range(0.0f, 360.0f),
                       .spin = Random::Range(-540.0f, 540.0f),
                       .age = Random::Range(0.0f, 0.2f)});
  }
}

void ConfettiBurst::Stop() {
  for (Piece& p : pieces_)
    if (p.image) p.image->sceneObject().SetActive(false);
  pieces_.clear();
}

void ConfettiBurst::Update() {
  const float dt = Time::deltaTime;
  for (Piece& p : pieces_) {
    p.age += dt;
    // Against the braking below, the fall speed levels off just short of 2600 / 2.2, about 1180
    // units per second.
    p.velocity.y -= gravity * dt;
    // Paper: the air brakes it hard, so it flutters down slowly.
    p.velocity *= std::max(0.0f, 1 - 2.2f * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    // A piece without its image has still aged above, so it is removed on time.
    if (!p.image) continue;
    RectTransform& rect = RectTransform::Of(p.image->sceneObject());
    rect.anchoredPosition = p.position;
    // The flip of a turning paper: its width swings.
    p.image->transform().localScale = Vector3(std::cos(p.age * 9 + p.rotation), 1, 1);
    p.image->transform().SetLocalEulerAngles(Vector3(0, 0, p.rotation));
    // Opaque until the last half second: with a lifetime of 2.6, alpha is 1 up to age 2.1, 0.5 at
    // 2.35 and 0 at the end.
    p.image->color.a = std::clamp((lifetime - p.age) / 0.5f, 0.0f, 1.0f);
  }
  std::erase_if(pieces_, [this](const Piece& p) {
    if (p.age < lifetime) return false;
    if (p.image) p.image->sceneObject().SetActive(false);
    return true;
  });
}

}  // namespace ws
