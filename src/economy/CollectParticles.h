#pragma once
// Coins that burst out of a point of the interface and fly into a target (the
// coin counter's icon). The particles live in the local units of this
// object's parent rectangle, drawn as pooled child images; they drift with
// their launch speed at first and are pulled ever harder to the target as
// they age, snapping onto it once close.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace ws {

class Image;

class CollectParticles : public Component {
 public:
  struct Particle {
    Vector2 position{0};
    Vector2 velocity{0};
    // Degrees.
    float rotation = 0;
    float remainingLifetime = 0;
    float startLifetime = 0;
  };

  // The coin picture and its side in canvas units.
  Sprite sprite;
  float size = 90;
  // When set, its centre becomes targetPosition every frame.
  Handle<RectTransform> targetTransform;
  // Parent-local units.
  Vector3 targetPosition{0};
  // Where new particles are born, parent-local units.
  Vector2 emitterPosition{0};
  // Particles per second while emitting.
  float spawnRate = 30;
  // Seconds of emission.
  float duration = 0.5f;
  // Seconds each particle lives.
  float lifeTime = 1.5f;
  // Degrees of spin over a particle's life.
  float rotateAngle = 360;
  // Squared distance (parent-local units) at which a particle snaps onto the target.
  float disappearThreshold = 0.25f;
  // Launch speed, parent-local units per second.
  float burstSpeed = 700;

  // Starts emitting from emitterPosition.
  void Play();
  // Sizes the image pool for spawnRate x duration particles; call after changing either.
  void UpdateProperties();
  // Moves the emitter onto the centre of `source` (any canvas).
  void PlaceAt(const RectTransform& source);
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }

  void Update() override;

 private:
  // `screen` (pixels) in the parent's local units; false without a parent.
  bool ToParentLocal(Vector2 screen, Vector2& local) const;
  void Emit(int count);
  void Draw();

  std::vector<Particle> particles_;
  std::vector<Handle<Image>> pool_;
  float emitted_ = 0;
  float elapsed_ = 0;
  bool emitting_ = false;
};

}  // namespace ws
