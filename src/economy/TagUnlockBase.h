#pragma once
// The small price tag a locked item button carries.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ws {

class TagUnlockBase : public Component {
 public:
  Handle<RectTransform> rectTransform;
  Handle<Image> backgroundImage;
};

}  // namespace ws
