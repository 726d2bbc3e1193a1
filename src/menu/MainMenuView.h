#pragma once
// The menu's start button breathes: its glow and its scale follow one slow sine.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace ws {

class Image;
class Transform;

class MainMenuView : public Component {
 public:
  Handle<SceneObject> startButtonTransform;
  Handle<Image> glowTextImage;

  // s = sin(1.6 t): glow alpha (s + 1) / 4, button scale 1 + 0.05 s.
  void Update() override;

 private:
  float time = 0;
};

}  // namespace ws
