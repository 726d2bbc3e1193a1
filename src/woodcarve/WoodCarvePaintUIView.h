#pragma once
// The woodcarve paint screen: nothing to press while the level's colours go
// on, only the peel hint over the board.
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/ScreenUI.h"

namespace ws {

class RectTransform;
class TutorialCurl;

class WoodCarvePaintUIView : public ScreenView {
 public:
  Handle<TutorialCurl> tutorialCurl;
  Handle<RectTransform> rectTransformCanvas;
  Callback<> OnFinish;
  // The canvas's size, taken when the screen starts.
  Vector2 canvasSize{0};

  void Start() override;
  void Finish() {
    if (OnFinish) OnFinish();
  }
};

}  // namespace ws
