#include "economy/CollectParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

namespace ws {

void CollectParticles::Play() {
  UpdateProperties();
  particles_.clear();
  emitted_ = 0;
  elapsed_ = 0;
  emitting_ = true;
  sceneObject().SetActive(true);
}

void CollectParticles::UpdateProperties() {
  const size_t needed = static_cast<size_t>(std::ceil(std::max(0.0f, spawnRate * duration))) + 1;
  while (pool_.size() < needed) {
    SceneObject& o = sceneObject().scene().CreateObject("Coin", &transform());
    RectTransform& rect = RectTransform::Of(o);
    rect.sizeDelta = {size, size};
    Image& image = o.AddComponent<Image>();
    image.sprite = sprite;
    image.preserveAspect = true;
    image.raycastTarget = false;
    o.SetActive(false);
    pool_.push_back(&image);
  }
}

void CollectParticles::PlaceAt(const RectTransform& source) {
  Vector2 local;
  if (ToParentLocal(source.screenRect().center(), local)) emitterPosition = local;
}

bool CollectParticles::ToParentLocal(Vector2 screen, Vector2& local) const {
  const RectTransform* parent = RectTransform::Of(sceneObject()).parentRect();
  return parent && parent->ScreenPointToLocal(screen, local);
}

void CollectParticles::Emit(int count) {
  for (int i = 0; i < count; ++i) {
    const float angle = Random::Range(0.0f, 6.2831853f);
    const float speed = burstSpeed * Random::Range(0.4f, 1.0f);
    particles_.push_back({.position = emitterPosition,
                          .velocity = Vector2(std::cos(angle), std::sin(angle)) * speed,
                          .rotation = Random::Range(0.0f, 360.0f),
                          .remainingLifetime = lifeTime,
                          .startLifetime = lifeTime});
  }
}

void CollectParticles::Update() {
  if (!isPlaying()) return;
  const float dt = Time::deltaTime;
  if (emitting_) {
    elapsed_ += dt;
    const float due = spawnRate * std::min(elapsed_, duration);
    const int count = static_cast<int>(due) - static_cast<int>(emitted_);
    if (count > 0) Emit(count);
    emitted_ = std::floor(due);
    emitting_ = elapsed_ < duration;
  }
  if (targetTransform) {
    Vector2 local;
    if (ToParentLocal(targetTransform->screenRect().center(), local)) targetPosition = Vector3(local, 0);
  }
  const Vector2 target(targetPosition);
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    p.position += p.velocity * dt;
    p.velocity *= std::max(0.0f, 1 - 3 * dt);  // the burst slows, the pull takes over
    p.rotation += rotateAngle * dt / std::max(p.startLifetime, 1e-3f);
    const float t = std::clamp(1 - p.remainingLifetime / std::max(p.startLifetime, 1e-3f), 0.0f, 1.0f);
    const Vector2 d = target - p.position;
    const float k = glm::dot(d, d) < disappearThreshold ? 1.0f : std::pow(t, 8.0f);
    p.position += d * k;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
  Draw();
}

void CollectParticles::Draw() {
  for (size_t i = 0; i < pool_.size(); ++i) {
    if (!pool_[i]) continue;
    SceneObject& o = pool_[i]->sceneObject();
    if (i >= particles_.size()) {
      if (o.activeSelf()) o.SetActive(false);
      continue;
    }
    if (!o.activeSelf()) o.SetActive(true);
    RectTransform& rect = RectTransform::Of(o);
    // The pool sits in this object, whose own place is subtracted back out.
    rect.anchoredPosition = particles_[i].position - RectTransform::Of(sceneObject()).anchoredPosition;
    o.transform().SetLocalEulerAngles(Vector3(0, 0, particles_[i].rotation));
  }
}

}  // namespace ws
