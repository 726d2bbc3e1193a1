#pragma once
// The size slider of the sanding screen: the slider sets the sponge's width
// and the progress image's fill follows it.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace ws {

class Image;
class Slider;
class Sponge;

class SpongeSizeView : public Component {
 public:
  Handle<Slider> slider;
  Handle<Image> progress;
  Handle<Sponge> sponge;

  // Sets the slider to `percent` (0..1); its change event does the rest.
  void SetPercent(float percent);
  // The slider's change event: the sponge's size and the fill follow its value.
  void OnSliderChanged();
};

}  // namespace ws
