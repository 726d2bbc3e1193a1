/*
 * Builds popup parts as scene objects on top of UiKit. MakeFrame makes the shared skeleton: an
 * inactive root holding the backdrop and a fitting layer, with the panel and its title inside that
 * layer. The other helpers hang labels, pictures and buttons on a given parent. Localize ties a
 * text to a language key, and callers without a key keep the literal text.
 */
#include "economy/PopupKit.h"

#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FitToParent.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/TextLocalize.h"

namespace ws::PopupKit {

SceneObject& Stretched(Scene& scene, Transform& parent, std::string name) {
  SceneObject& o = scene.CreateObject(std::move(name), &parent);
  RectTransform::Of(o).StretchToParent();
  return o;
}

void Localize(Text& text, const char* key) {
  auto& l = text.sceneObject().AddComponent<TextLocalize>();
  l.textComponent = &text;
  l.key = key;
  // Applied at once, so the text given at creation is replaced before anything else happens to it.
  l.UpdateText();
}

Button& LabelButton(Scene& scene, Transform& parent, std::string name, const char* key, const char* label,
                    Color color, Vector2 anchor, Vector2 position, Vector2 size) {
  Button& b = UiKit::MakeButton(scene, parent, std::move(name), label, color, anchor, position, size);
  // Relies on the button's text being a child named "Label" that carries a Text; without such a
  // child the given label stays.
  if (Transform* t = b.transform().Find("Label"); t && key) Localize(*t->sceneObject().GetComponent<Text>(), key);
  return b;
}

Frame MakeFrame(Scene& scene, Transform& parent, std::string name, Vector2 size, const char* titleKey,
                const char* title) {
  SceneObject& root = Stretched(scene, parent, std::move(name));
  root.SetActive(false);
  SceneObject& dim = Stretched(scene, root.transform(), "Background");
  auto& background = dim.AddComponent<Image>();
  background.color = kDim;
  SceneObject& fit = Stretched(scene, root.transform(), "Fit");
  SceneObject& panel = UiKit::MakeRect(scene, fit.transform(), "Main", {0.5f, 0.5f}, {0, 0}, size);
  // The panel's size may change with the window's shape (a popup laid out side by side).
  auto& fitting = fit.AddComponent<FitToParent>();
  // The fitting layer fills the root and the panel is its content, so the backdrop stays outside
  // the fitting and keeps covering the whole parent.
  fitting.content = &RectTransform::Of(panel);
  fitting.margin = {80, 160};
  fitting.landscapeMargin = {80, 20};
  Image& face = UiKit::MakeRoundedImage(panel, {1, 1, 1, 0.96f}, 36);
  face.shadowColor = {0.23f, 0.18f, 0.16f, 0.25f};
  auto& group = panel.AddComponent<CanvasGroup>();
  // Clear of the close button in the corner, on both sides so it stays centred.
  const float clear = 2 * (kCloseInset + kCloseSize + 30);
  SceneObject& head = UiKit::MakeRect(scene, panel.transform(), "textTitle", {0.5f, 1}, {0, -60}, {size.x - clear, 120});
  Text& text = UiKit::MakeLabel(scene, head.transform(), "Label", title, 72, Palette::kInk);
  text.wrap = false;
  if (titleKey) Localize(text, titleKey);
  return {&root, &background, &panel, &group, &text};
}

Image& Picture(Scene& scene, Transform& parent, std::string name, const Sprite& sprite, Vector2 anchor, Vector2 at,
               Vector2 size) {
  auto& image = UiKit::MakeRect(scene, parent, std::move(name), anchor, at, size).AddComponent<Image>();
  image.sprite = sprite;
  image.raycastTarget = false;
  return image;
}

Text& Label(Scene& scene, Transform& parent, std::string name, std::string_view text, float size, Color color,
            Vector2 anchor, Vector2 at, Vector2 box) {
  // The box takes `name` and the text sits in a child called "Label", so a search by `name` finds
  // the box, not the Text.
  SceneObject& o = UiKit::MakeRect(scene, parent, std::move(name), anchor, at, box);
  return UiKit::MakeLabel(scene, o.transform(), "Label", text, size, color);
}

Button& CloseButton(Scene& scene, Transform& panel) {
  return UiKit::MakeButton(scene, panel, "buttonClose", "X", Palette::kTomato, {1, 1}, {-kCloseInset, -kCloseInset},
                           {kCloseSize, kCloseSize});
}

}  // namespace ws::PopupKit
