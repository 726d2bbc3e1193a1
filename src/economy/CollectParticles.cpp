/*
 * Simulates coins that scatter from a point and home in on a target, in the parent rectangle's
 * local units. Place the emitter first, then call Play, which sizes the pool, drops old coins and
 * starts the emission. From then on Update refreshes the target's position before the base class
 * runs its frame, and Emit, Advance and Paint supply the birth, motion and drawing of the coins.
 */
#include "economy/CollectParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/Time.h"

namespace ws {

void CollectParticles::Play() {
  UpdateProperties();
  Clear();
  ParticleSystem::Play();
  sceneObject().SetActive(true);
}

void CollectParticles::UpdateProperties() {
  // Rounded up with one to spare: 30 a second for 0.5 s gives 15 + 1 = 16 images. A negative
  // product counts as zero.
  maxParticles = static_cast<int>(std::ceil(std::max(0.0f, emissionRate * duration))) + 1;
  GrowPool("Coin");
}

void CollectParticles::SetUpImage(Image& image) {
  RectTransform::Of(image.sceneObject()).sizeDelta = {size, size};
  image.sprite = sprite;
  image.preserveAspect = true;
}

void CollectParticles::PlaceAt(const RectTransform& source) {
  Vector2 local;
  // Without a parent, or when the point can't be converted, the emitter stays where it was.
  if (ToParentLocal(source.screenRect().center(), local)) emitterPosition = local;
}

bool CollectParticles::ToParentLocal(Vector2 screen, Vector2& local) const {
  const RectTransform* parent = RectTransform::Of(sceneObject()).parentRect();
  return parent && parent->ScreenPointToLocal(screen, local);
}

void CollectParticles::Emit(int count, std::vector<CollectParticle>& into) {
  // Marks where the new coins begin, so that the older ones in the list aren't advanced here as
  // well.
  const size_t first = into.size();
  for (int i = 0; i < count; ++i) {
    const float angle = Random::Range(0.0f, 6.2831853f);
    const float speed = burstSpeed * Random::Range(0.4f, 1.0f);
    into.push_back({.position = emitterPosition,
                    .velocity = Vector2(std::cos(angle), std::sin(angle)) * speed,
                    .rotation = Random::Range(0.0f, 360.0f),
                    .remainingLifetime = lifeTime,
                    .startLifetime = lifeTime});
  }
  // A coin flies from the frame it is born in, so the last lands lifeTime after the emission ends.
  Advance(std::span(into).subspan(first), Time::deltaTime);
}

void CollectParticles::Update() {
  if (!isPlaying()) return;
  // Converted again each frame because the target may move; a failed conversion keeps the last
  // position.
  if (targetTransform) {
    Vector2 local;
    if (ToParentLocal(targetTransform->screenRect().center(), local)) targetPosition = Vector3(local, 0);
  }
  UiParticleSystem::Update();
}

void CollectParticles::Advance(std::span<CollectParticle> coins, float dt) {
  const Vector2 target(targetPosition);
  for (CollectParticle& p : coins) {
    p.remainingLifetime -= dt;
    p.position += p.velocity * dt;
    // The floor of 0 matters for a frame longer than a third of a second, where the factor would
    // turn negative and throw the coin backwards.
    p.velocity *= std::max(0.0f, 1 - 3 * dt);  // the burst slows, the pull takes over
    p.rotation += rotateAngle * dt / std::max(p.startLifetime, 1e-3f);
    // Age from 0 at birth to 1 at the end. The 1e-3 floor avoids a division by zero when lifeTime
    // is 0.
    const float t = std::clamp(1 - p.remainingLifetime / std::max(p.startLifetime, 1e-3f), 0.0f, 1.0f);
    const Vector2 d = target - p.position;
    // The share of the remaining way covered in this frame: about 0.004 at half life, 0.43 at nine
    // tenths and 1 at the end, so a coin reaches the target by the end of its life. The threshold
    // is compared with a squared distance, so 0.25 means half a unit.
    const float k = glm::dot(d, d) < disappearThreshold ? 1.0f : std::pow(t, 8.0f);
    p.position += d * k;
  }
}

void CollectParticles::Paint(const CollectParticle& p, Image& image) {
  // The pool sits in this object, whose own place is subtracted back out.
  RectTransform::Of(image.sceneObject()).anchoredPosition = p.position - RectTransform::Of(sceneObject()).anchoredPosition;
  image.transform().SetLocalEulerAngles(Vector3(0, 0, p.rotation));
}

}  // namespace ws
