#pragma once
// A ParticleSystem drawn in the interface (the coins flying to the counter,
// the confetti over a finished piece): the particles live in canvas units and
// are shown by a pool of child images, the first one per live particle in
// order, the rest hidden. A world-space system fills a ParticleMesh instead;
// what moves, ages and emits is the same base.
#include <span>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/ParticleSystem.h"

namespace ws {

template <class Particle>
class UiParticleSystem : public ParticleSystem<Particle> {
 public:
  void Update() override {
    ParticleSystem<Particle>::Update();
    Draw();
  }

 protected:
  // Grows the image pool to maxParticles, hidden children named `name`.
  void GrowPool(const std::string& name) {
    while (static_cast<int>(pool_.size()) < this->maxParticles) {
      SceneObject& o = this->sceneObject().scene().CreateObject(name, &this->transform());
      RectTransform::Of(o);
      Image& image = o.AddComponent<Image>();
      image.raycastTarget = false;
      SetUpImage(image);
      o.SetActive(false);
      pool_.push_back(&image);
    }
  }
  // Shows one image for each live particle and hides the others.
  void Draw() {
    const std::span<const Particle> live = this->particles();
    for (size_t i = 0; i < pool_.size(); ++i) {
      if (!pool_[i]) continue;
      SceneObject& o = pool_[i]->sceneObject();
      if (i >= live.size()) {
        if (o.activeSelf()) o.SetActive(false);
        continue;
      }
      if (!o.activeSelf()) o.SetActive(true);
      Paint(live[i], *pool_[i]);
    }
  }
  // Once, as a pooled image is made.
  virtual void SetUpImage(Image& image) = 0;
  // Every frame: the image shows the particle.
  virtual void Paint(const Particle& p, Image& image) = 0;

 private:
  std::vector<Handle<Image>> pool_;
};

}  // namespace ws
