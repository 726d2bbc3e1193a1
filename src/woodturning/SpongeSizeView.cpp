/*
 * Passes the slider's value on as the sponge's width and the progress image's fill; SetPercent
 * itself sets only the slider.
 */
#include "woodturning/SpongeSizeView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "woodturning/Sponge.h"

namespace ws {

void SpongeSizeView::SetPercent(float percent) {
  if (slider) slider->SetValue(percent);
}

void SpongeSizeView::OnSliderChanged() {
  if (!slider) return;
  const float p = slider->value();
  if (sponge) sponge->SetSizePercent(p);
  if (progress) progress->fillAmount = p;
}

}  // namespace ws
