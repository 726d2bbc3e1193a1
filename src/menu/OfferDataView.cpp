/*
 * Fills one card from an offer, skipping unset widgets; without a pattern or titleOf the title
 * keeps its earlier text.
 */
#include "menu/OfferDataView.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ws {

void OfferDataView::Show(const OfferData& offer, const Sprite& picture) {
  for (Image* image : {imageShape1.Get(), imageShape2.Get()})
    if (image) image->sprite = picture;
  if (textPrice) textPrice->text = std::to_string(offer.reward);
  if (textTitle && offer.pattern && titleOf) textTitle->text = titleOf(offer.pattern->id);
}

}  // namespace ws
