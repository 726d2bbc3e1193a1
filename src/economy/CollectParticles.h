#pragma once
// Coins that burst out of a point of the interface and fly into a target (the
// coin counter's icon). The particles live in the local units of this
// object's parent rectangle, drawn as pooled child images; they drift with
// their launch speed at first and are pulled ever harder to the target as
// they age, snapping onto it once close. Emits `emissionRate` coins a second
// for `duration` seconds from Play.
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "level/UiParticleSystem.h"

namespace ws {

struct CollectParticle {
  Vector2 position{0};
  Vector2 velocity{0};
  // Degrees.
  float rotation = 0;
  float remainingLifetime = 0;
  float startLifetime = 0;
};

class CollectParticles : public UiParticleSystem<CollectParticle> {
 public:
  CollectParticles() {
    emissionRate = 30;
    duration = 0.5f;
  }

  // The coin picture and its side in canvas units.
  Sprite sprite;
  float size = 90;
  // When set, its centre becomes targetPosition every frame.
  Handle<RectTransform> targetTransform;
  // Parent-local units.
  Vector3 targetPosition{0};
  // Where new particles are born, parent-local units.
  Vector2 emitterPosition{0};
  // Seconds each particle lives.
  float lifeTime = 1.5f;
  // Degrees of spin over a particle's life.
  float rotateAngle = 360;
  // Squared distance (parent-local units) at which a particle snaps onto the target.
  float disappearThreshold = 0.25f;
  // Launch speed, parent-local units per second.
  float burstSpeed = 700;

  // Starts emitting from emitterPosition, the coins of an earlier flight gone.
  void Play() override;
  // Sizes the image pool for emissionRate x duration particles; call after changing either.
  void UpdateProperties();
  // Moves the emitter onto the centre of `source` (any canvas).
  void PlaceAt(const RectTransform& source);
  bool isPlaying() const override { return ParticleSystem::isPlaying() || particleCount() > 0; }

  void Update() override;

 private:
  // `screen` (pixels) in the parent's local units; false without a parent.
  bool ToParentLocal(Vector2 screen, Vector2& local) const;
  void Advance(std::span<CollectParticle> coins, float dt) override;
  bool Spent(const CollectParticle& p) const override { return p.remainingLifetime <= 0; }
  void Emit(int count, std::vector<CollectParticle>& into) override;
  void SetUpImage(Image& image) override;
  void Paint(const CollectParticle& p, Image& image) override;
};

}  // namespace ws
