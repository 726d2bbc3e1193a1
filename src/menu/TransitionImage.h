#pragma once
// The full-screen white fade between the menu and a level.
#include <functional>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace ws {

class Scene;
class Transform;

class Image;

class TransitionImage : public Component {
 public:
  // The full-screen fade under `parent`, hidden.
  static TransitionImage& Build(Scene& scene, Transform& parent);

  Handle<Image> image;

  // Shows the image fully transparent white, fades it to opaque over
  // `duration` seconds, then runs `OnComplete` (may be empty).
  void Show(float duration, std::function<void()> OnComplete);
  // Fades it to transparent, hides it, then runs `OnComplete`.
  void Hide(float duration, std::function<void()> OnComplete);
};

}  // namespace ws
