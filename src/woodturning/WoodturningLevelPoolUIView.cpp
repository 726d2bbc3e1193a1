/*
 * Gives the list a callback that paints one view for one design index, paints the first views
 * itself, then passes the list the number of designs.
 */
#include "woodturning/WoodturningLevelPoolUIView.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "woodturning/ReusableScrollController.h"

namespace ws {

void WoodturningLevelPoolUIView::Initialize() {
  ReusableScrollController* grid = scroll.Get();
  if (!grid) return;
  Handle<WoodturningLevelPoolUIView> self(this);
  // The list keeps this callback, so it goes through a handle tested on each call.
  grid->fillElement = [self](RectTransform& view, int index) {
    if (self) self->Fill(view, index);
  };
  grid->Initialize();
  // Views past the last design are hidden here: with 12 views and 9 designs, views 9 to 11 are
  // switched off.
  for (size_t k = 0; k < grid->elementRectTransforms.size(); ++k)
    if (auto& view = grid->elementRectTransforms[k]) Fill(*view, static_cast<int>(k));
  grid->SetCount(patternCollection.GetCount());
}

void WoodturningLevelPoolUIView::Fill(RectTransform& view, int index) const {
  SceneObject& o = view.sceneObject();
  const auto design = patternCollection.GetPatternTemplateAtIndex(index);
  if (index < 0 || index >= patternCollection.GetCount() || !design) {
    o.SetActive(false);
    return;
  }
  o.SetActive(true);
  const Sprite picture = sprite ? sprite(*design) : Sprite{};
  for (Image* image : {o.GetComponent<Image>(), o.transform().childCount() > 0
                                                      ? o.transform().GetChild(0)->sceneObject().GetComponent<Image>()
                                                      : nullptr})
    if (image) image->sprite = picture;
  // The number is the index plus 270, so design 0 reads 270.
  if (Text* text = o.GetComponentInChildren<Text>(true)) text->text = std::to_string(index + 270);
}

}  // namespace ws
