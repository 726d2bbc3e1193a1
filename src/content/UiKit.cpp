/*
 * Builds the widgets from scene objects and components, each helper on top of simpler ones: a
 * button is a rectangle from MakeRect with a face, a Button and, if it has text, a label from
 * MakeLabel. The helpers keep no state; the scene holds what they create, and the returned
 * references are for further set-up.
 */
#include "content/UiKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"

namespace ws::UiKit {
namespace {
// Scales the three colour channels and keeps the alpha, so a see-through button gets an equally
// see-through lip.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
}  // namespace

Canvas& MakeCanvas(Scene& scene, std::string name, int sortingOrder) {
  SceneObject& o = scene.CreateObject(std::move(name));
  auto& canvas = o.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  RectTransform::Of(o);
  // Callers find this child by the name "SafeArea" and put their content under it.
  SceneObject& safe = scene.CreateObject("SafeArea", &o.transform());
  RectTransform::Of(safe).StretchToParent();
  safe.AddComponent<SafeArea>();
  return canvas;
}

SceneObject& MakeRect(Scene& scene, Transform& parent, std::string name, Vector2 anchor, Vector2 position,
                      Vector2 size) {
  SceneObject& o = scene.CreateObject(std::move(name), &parent);
  RectTransform& r = RectTransform::Of(o);
  // One point serves as both anchors and the pivot, so sizeDelta is the real size and the position
  // runs from corner to like corner: anchor {1, 1} with position {-40, -40} puts the top right
  // corner 40 in from the parent's.
  r.anchorMin = r.anchorMax = r.pivot = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return o;
}

Button& MakeButton(Scene& scene, Transform& parent, std::string name, std::string_view label, Color color,
                   Vector2 anchor, Vector2 position, Vector2 size) {
  SceneObject& o = MakeRect(scene, parent, std::move(name), anchor, position, size);
  auto& face = o.AddComponent<Image>();
  face.color = color;
  face.shape = ImageShape::RoundedRect;
  // Radius and text follow the height: a button 140 high gets corners of about 47 and a font size
  // of 58.8.
  face.cornerRadius = size.y / 3;
  face.lipHeight = 14;
  face.lipColor = Darker(color, 0.72f);
  face.shadowColor = {0.23f, 0.18f, 0.16f, 0.18f};
  auto& button = o.AddComponent<Button>();
  // An empty label creates no child at all, so code that looks up "Label" has to expect nothing
  // there.
  if (!label.empty()) MakeLabel(scene, o.transform(), "Label", label, size.y * 0.42f, Palette::kWhite);
  return button;
}

Image& MakeRoundedImage(SceneObject& o, Color color, float radius) {
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.shape = ImageShape::RoundedRect;
  image.cornerRadius = radius;
  return image;
}

Text& MakeLabel(Scene& scene, Transform& parent, std::string name, std::string_view text, float fontSize,
                Color color) {
  SceneObject& o = scene.CreateObject(std::move(name), &parent);
  RectTransform::Of(o).StretchToParent();
  auto& t = o.AddComponent<Text>();
  t.text = std::string(text);
  t.fontSize = fontSize;
  t.bold = true;
  t.color = color;
  t.alignment = TextAnchor::MiddleCenter;
  // The given font size is the upper limit; long text shrinks to no less than 40% of it, so 76 can
  // go down to 30.4.
  t.resizeTextForBestFit = true;
  t.resizeTextMaxSize = fontSize;
  t.resizeTextMinSize = fontSize * 0.4f;
  return t;
}

}  // namespace ws::UiKit
