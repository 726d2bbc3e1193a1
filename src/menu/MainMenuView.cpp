/*
 * Drives the start button's glow and size from one clock, skipping a part whose handle is empty.
 */
#include "menu/MainMenuView.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

namespace ws {

void MainMenuView::Update() {
  time += Time::deltaTime;
  // One breath takes about 3.9 seconds (2 pi / 1.6); alpha runs from 0 to 0.5, scale from 0.95 to
  // 1.05.
  const float s = std::sin(1.6f * time);
  if (glowTextImage) glowTextImage->color = {1, 1, 1, (s + 1) / 4};
  if (startButtonTransform) startButtonTransform->transform().localScale = {1 + 0.05f * s, 1 + 0.05f * s, 1};
}

}  // namespace ws
