#pragma once
// The pieces every popup's builder lays out in the game's look: the dimmed
// backdrop with the white panel and its title, the close button in the
// panel's corner, labelled buttons, localised texts. A popup's builder sits
// beside its view and registers it with SharedPopupManager in one line.
#include <string>
#include <string_view>

#include "economy/UiKit.h"
#include "engine/Handle.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ws {

class Text;
struct Sprite;

namespace PopupKit {

inline const Color kDim{0.23f, 0.18f, 0.16f, 1};
// Secondary text and the off switch: quieter than ink, still 4.5:1 on the white panel.
inline const Color kMuted{0.47f, 0.43f, 0.40f, 1};
// The close button in a panel's top-right corner (canvas units).
inline constexpr float kCloseInset = 30;
inline constexpr float kCloseSize = 110;

// A child object stretched over `parent`.
SceneObject& Stretched(Scene& scene, Transform& parent, std::string name);
// `text` follows the language table's row `key`.
void Localize(Text& text, const char* key);
// A UiKit button whose label follows `key` (none: the label as given).
Button& LabelButton(Scene& scene, Transform& parent, std::string name, const char* key, const char* label,
                    Color color, Vector2 anchor, Vector2 position, Vector2 size);

// The dimmed backdrop (which also catches stray touches), the white panel
// of `size` with its title, and its group; the popup component goes on `root`,
// which starts inactive. The panel shrinks to fit a short or wide window.
struct Frame {
  SceneObject* root;
  Image* background;
  SceneObject* panel;
  CanvasGroup* group;
  Text* title;
};
Frame MakeFrame(Scene& scene, Transform& parent, std::string name, Vector2 size, const char* titleKey,
                const char* title);

// The popup component on the frame's root, wired to its panel, group and background.
template <class View>
View& Attach(const Frame& f, Handle<RectTransform> View::*panel) {
  auto& view = f.root->AddComponent<View>();
  view.*panel = &RectTransform::Of(*f.panel);
  view.canvasGroup = f.group;
  view.backgroundImage = f.background;
  return view;
}

// A picture of `sprite` that takes no taps.
Image& Picture(Scene& scene, Transform& parent, std::string name, const Sprite& sprite, Vector2 anchor, Vector2 at,
               Vector2 size);
// A bold label in a box of its own named `name`.
Text& Label(Scene& scene, Transform& parent, std::string name, std::string_view text, float size, Color color,
            Vector2 anchor, Vector2 at, Vector2 box);

// The close button in the corner of `panel`.
Button& CloseButton(Scene& scene, Transform& panel);
// `button` runs `popup`'s `Hide`.
template <class P>
void HidesOnClick(Button& button, P& popup) {
  Handle<P> h(&popup);
  button.onClick.Add([h] {
    if (h) h->Hide();
  });
}

}  // namespace PopupKit
}  // namespace ws
