#pragma once
// The grid of every lathe design, on a recycling list: view k shows design k's
// picture and its number.
#include <functional>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Sprite.h"
#include "woodturning/PatternCollection.h"

namespace ws {

class RectTransform;
class ReusableScrollController;

class WoodturningLevelPoolUIView : public Component {
 public:
  Handle<ReusableScrollController> scroll;
  PatternCollection patternCollection;
  // The picture of a design.
  std::function<Sprite(const PatternTemplate&)> sprite;

  // Builds the grid's views, fills them from item 0 and sizes it for the designs.
  void Initialize();
  // Shows design `index` on `view` (its images and text), or hides the view past the last design.
  void Fill(RectTransform& view, int index) const;
};

}  // namespace ws
