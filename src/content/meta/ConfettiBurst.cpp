/*
 * Throws paper confetti as plain structs and shows them through pooled interface images. Play
 * empties the old burst, makes room and emits everything at once; Advance then moves the pieces
 * and Paint copies their state onto images. A piece is spent when its age reaches the lifetime.
 */
#include "content/meta/ConfettiBurst.h"

#include <array>
#include <cmath>

#include "economy/Palette.h"
#include "engine/Random.h"

namespace ws {

void ConfettiBurst::Play() {
  Stop();
  // The limit is set before the pool grows, so there is room for the whole burst.
  maxParticles = count;
  GrowPool("Confetti");
  Burst(count);
}

void ConfettiBurst::Stop() {
  Clear();
  Draw();
}

void ConfettiBurst::Emit(int n, std::vector<ConfettiPiece>& into) {
  const std::array colors = {Palette::kTeal, Palette::kTomato, Palette::kSun, Palette::kWhite};
  for (int i = 0; i < n; ++i) {
    // Two fountains from the lower corners of the piece's place, aimed inwards.
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const Vector2 size = {Random::Range(18.0f, 30.0f), Random::Range(30.0f, 52.0f)};
    const float angle = glm::radians(90.0f - side * Random::Range(10.0f, 40.0f));
    const float speed = Random::Range(1500.0f, 2600.0f);
    // Side and colour both follow the index, so teal and sun start on the left, tomato and white
    // on the right. The random starting age keeps the pieces from fading all together.
    into.push_back({.color = colors[static_cast<size_t>(i) % colors.size()],
                    .size = size,
                    .position = {side * Random::Range(300.0f, 480.0f), Random::Range(-200.0f, 0.0f)},
                    .velocity = Vector2(std::cos(angle), std::sin(angle)) * speed,
                    .rotation = Random::Range(0.0f, 360.0f),
                    .spin = Random::Range(-540.0f, 540.0f),
                    .age = Random::Range(0.0f, 0.2f)});
  }
}

void ConfettiBurst::Advance(std::span<ConfettiPiece> pieces, float dt) {
  for (ConfettiPiece& p : pieces) {
    p.age += dt;
    // Pull and braking settle at a steady fall of about 2600 / 2.2, near 1180 units a second. The
    // floor at zero keeps a frame longer than 0.45 s from turning the velocity round.
    p.velocity.y -= gravity * dt;
    // Paper: the air brakes it hard, so it flutters down slowly.
    p.velocity *= std::max(0.0f, 1 - 2.2f * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
}

void ConfettiBurst::SetUpImage(Image& image) {
  image.shape = ImageShape::RoundedRect;
  image.cornerRadius = 4;
}

void ConfettiBurst::Paint(const ConfettiPiece& p, Image& image) {
  RectTransform& rect = RectTransform::Of(image.sceneObject());
  rect.sizeDelta = p.size;
  rect.anchoredPosition = p.position;
  // The flip of a turning paper: its width swings.
  image.transform().localScale = Vector3(std::cos(p.age * 9 + p.rotation), 1, 1);
  image.transform().SetLocalEulerAngles(Vector3(0, 0, p.rotation));
  image.color = p.color;
  // Opaque until the last half second, then fading: at age 2.35 of 2.6 the alpha is 0.5.
  image.color.a = std::clamp((lifetime - p.age) / 0.5f, 0.0f, 1.0f);
}

}  // namespace ws
