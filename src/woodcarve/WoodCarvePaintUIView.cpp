/*
 * Records the canvas size once at Start; without a canvas it stays zero.
 */
#include "woodcarve/WoodCarvePaintUIView.h"

#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"

namespace ws {

void WoodCarvePaintUIView::Start() {
  if (rectTransformCanvas) canvasSize = Vector2(rectTransformCanvas->rect().width, rectTransformCanvas->rect().height);
}

}  // namespace ws
