#pragma once
// A user-interface canvas: the root of a tree of UI rectangles, scaled from a
// reference resolution so a layout made for 1080 x 2340 fits any phone.
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class Canvas : public Component {
 public:
  // The camera a world-space or camera-space canvas is drawn with (kept for
  // the game's wiring; every canvas is drawn over the 3D view).
  Handle<Camera> worldCamera;
  // Drawing order among canvases (higher on top).
  int sortingOrder = 0;
  // The layout's design size in canvas units.
  Vector2 referenceResolution{1080, 2340};
  // How the reference size meets the screen: blended between matching its
  // width and its height, or expanded (the whole reference fits on screen,
  // the canvas grows along the longer side) so a layout made for a phone
  // shows whole, unclipped, in any window shape.
  enum class ScaleMode { MatchWidthOrHeight, Expand };
  ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
  // With Expand in a window wider than tall: the canvas is at most this many
  // units tall, so its controls stay big enough for a finger instead of
  // shrinking until the whole upright reference fits; never drawn larger
  // than the same window turned upright would draw it. 0: off.
  float landscapeHeight = 0;
  // The landscape height the game's menus are laid out for (the menu's
  // stacks at the top and bottom fit it, with the workshop between them).
  static constexpr float kFingerLandscapeHeight = 1500;
  // With MatchWidthOrHeight: 0 scales with the width, 1 with the height, between blends them.
  float matchWidthOrHeight = 0.5f;
  // A nested canvas with this set draws and hit-tests on its own with its
  // sortingOrder; otherwise it is part of its parent canvas.
  bool overrideSorting = false;

  // Screen pixels per canvas unit (from the root canvas).
  float scaleFactor() const;
  // Expand's pixels per unit for a `width` x `height` screen.
  static float ExpandScale(Vector2 reference, float landscapeHeight, float width, float height);
  // Size of the root canvas in canvas units.
  Vector2 size() const;
  // The outermost canvas this one belongs to (itself when it is a root).
  Canvas* rootCanvas() const;
  bool isRootCanvas() const;
  // Draws as its own layer: a root, or a nested canvas with overrideSorting.
  bool isSortingRoot() const { return isRootCanvas() || overrideSorting; }

  // Enabled canvases of every live scene, in the order they were enabled.
  static const std::vector<Canvas*>& EnabledCanvases() { return enabled_; }

  ~Canvas() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline std::vector<Canvas*> enabled_;
};

}  // namespace ws
