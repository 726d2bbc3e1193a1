#pragma once
// Builds the game's standard widgets in code, in the one look of the game:
// rounded buttons with a darker lip, white rounded panels, bold ink text.
#include <string>
#include <string_view>

#include "content/Palette.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace ws {

class Button;
class Canvas;
class Image;
class Text;

namespace UiKit {

// A screen-space canvas scaled from the 1080 x 2340 reference, with a safe-area root.
Canvas& MakeCanvas(Scene& scene, std::string name, int sortingOrder);
// A rectangle child anchored at `anchor` (0..1 of the parent), `size` in canvas units,
// `position` from the anchor, pivot at the anchor.
SceneObject& MakeRect(Scene& scene, Transform& parent, std::string name, Vector2 anchor, Vector2 position,
                      Vector2 size);
// A rounded button with a lip and a bold white label; the object carries the name
// the scenario runner presses.
Button& MakeButton(Scene& scene, Transform& parent, std::string name, std::string_view label, Color color,
                   Vector2 anchor, Vector2 position, Vector2 size);
// A plain rounded picture of `color` on `o` (panels, pills, bars).
Image& MakeRoundedImage(SceneObject& o, Color color, float radius);
// A bold label filling its parent.
Text& MakeLabel(Scene& scene, Transform& parent, std::string name, std::string_view text, float fontSize,
                Color color);

}  // namespace UiKit
}  // namespace ws
