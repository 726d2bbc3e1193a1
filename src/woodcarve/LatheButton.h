#pragma once
// The big push button in front of the board that shows whether the router is
// being driven: its cap sits down while the finger drives it.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Tween.h"

namespace ws {

class LatheButton : public Component {
 public:
  static constexpr float kPressedHeight = 1.65f;
  static constexpr float kReleasedHeight = 3;

  // The moving cap.
  Handle<SceneObject> buttonTransform;
  float animateDuration = 0.05f;

  // Pressed (`flag`) or released; `animated` moves the cap there in
  // animateDuration from where it is, else it is put there at once.
  void SetActive(bool flag, bool animated);

  void OnDestroy() override { move_.Kill(); }

 private:
  Tween move_;
};

}  // namespace ws
