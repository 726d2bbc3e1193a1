#pragma once
// One offer card: two pictures of the target, its name and the reward.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Sprite.h"
#include "menu/OfferData.h"

namespace ws {

class Image;
class Text;

class OfferDataView : public Component {
 public:
  Handle<Image> imageShape1;
  Handle<Image> imageShape2;
  Handle<Text> textPrice;
  Handle<Text> textTitle;  // may be unset
  // The name a target is shown by, from its id (the mode's own rule).
  std::function<std::string(std::string_view id)> titleOf;

  // Both pictures show `picture`; the price is the reward in decimal.
  void Show(const OfferData& offer, const Sprite& picture);
};

}  // namespace ws
