#pragma once
// Builds the game's standard widgets in code, in the one look of the game:
// rounded buttons with a darker lip, white rounded panels, bold ink text.
#include <string>
#include <string_view>

#include "economy/Palette.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace ws {

class Button;
class ButtonUnlockBase;
class Canvas;
class CashInfoView;
class RectTransform;
class Image;
class Text;
struct Sprite;

namespace UiKit {

// Where the coin counter hangs below the top of the safe area, and its height (canvas units).
inline constexpr float kCoinCounterInset = 70;
inline constexpr float kCoinCounterHeight = 110;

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
// The reset (top left, teal) and done (top right, tomato) controls of a
// step's screen, named buttonReset and buttonDone, labelled from the language table.
struct StepControls {
  Button& reset;
  Button& done;
};
StepControls MakeStepControls(Scene& scene, Transform& ui);
// A plain rounded picture of `color` on `o` (panels, pills, bars).
Image& MakeRoundedImage(SceneObject& o, Color color, float radius);
// A white rounded panel (the item rows of the screens) whose content, masked
// to the panel, scrolls sideways. `contentAnchor` places the content's
// pivot in the panel; the content only ever widens from `contentSize`.
struct ScrollBar {
  SceneObject& bar;
  RectTransform& content;
};
ScrollBar MakeScrollBar(Scene& scene, Transform& parent, std::string name, Vector2 anchor, Vector2 position,
                        Vector2 size, Vector2 contentAnchor, Vector2 contentSize);
// A bold label filling its parent.
Text& MakeLabel(Scene& scene, Transform& parent, std::string name, std::string_view text, float fontSize,
                Color color);

// The coin counter: a white pill named "cashInfoView" with the number's right
// end fixed near the pill's right and the coin icon to the number's left, roomy
// enough for 9,999,999 coins. Shows the record's coins at once.
CashInfoView& MakeCoinCounter(Scene& scene, Transform& parent, const Sprite& coin, Vector2 anchor, Vector2 position);

// The locked look of an item button, as the art asks: `picture` faded and a
// soft grey veil over the whole button, its corners the face's (added now, so
// the price tag added later lies on top). ButtonUnlockBase::SetUnlocked shows it.
void AddLockedLook(Scene& scene, ButtonUnlockBase& button, Image& picture);

}  // namespace UiKit
}  // namespace ws
