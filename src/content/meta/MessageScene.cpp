/*
 * Fills a scene with a static notice: a canvas whose safe area holds a cream background, a title
 * and a message line.
 */
#include "content/meta/MessageScene.h"

#include "economy/Palette.h"
#include "economy/UiKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ws {

void MessageScene::Build(Scene& scene, std::string_view title, std::string_view line) {
  // The canvas must come with a "SafeArea" child, since the result of Find is dereferenced
  // unchecked.
  Transform& safe = *UiKit::MakeCanvas(scene, "CanvasMessage", 0).transform().Find("SafeArea");
  SceneObject& background = scene.CreateObject("background", &safe);
  RectTransform::Of(background).StretchToParent();
  background.AddComponent<Image>().color = Palette::kCream;

  SceneObject& heading = UiKit::MakeRect(scene, safe, "textTitle", {0.5f, 0.5f}, {0, 220}, {960, 200});
  UiKit::MakeLabel(scene, heading.transform(), "Label", title, 90, Palette::kInk);
  // Offsets run from the centre, so 220 puts the title above the middle and -120 the message below
  // it.
  SceneObject& body = UiKit::MakeRect(scene, safe, "textMessage", {0.5f, 0.5f}, {0, -120}, {900, 420});
  Text& text = UiKit::MakeLabel(scene, body.transform(), "Label", line, 54, Palette::kInk);
  text.bold = false;
}

}  // namespace ws
