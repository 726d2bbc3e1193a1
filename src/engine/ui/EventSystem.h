#pragma once
// Routes touches to the topmost user-interface element and tells the game
// whether a finger is over the interface. Each frame (in its Update) it
// reads the frame's touches: a finger going down presses the handler above
// the topmost graphic that catches touches; lifted over the same handler
// without a drag taking over, it clicks; moved past the drag threshold it
// drags the nearest drag handler (a scroll row or a slider).
#include <optional>
#include <vector>

#include "engine/PointerOverUI.h"
#include "engine/Handle.h"
#include "engine/Screen.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UITree.h"

namespace ws {

class Graphic;
class Canvas;

class EventSystem : public PointerOverUI {
 public:
  // Pixels a finger must move before a drag starts; 0 picks 1.2 % of the
  // screen's shorter side (at least 5 px).
  float pixelDragThreshold = 0;

  // The scene's event system, or nullptr.
  static EventSystem* current();
  // True when that finger is over an element that blocks touches.
  bool IsPointerOverGameObject(int fingerId) const override;
  // Where a visible, interactable element is on screen (pixels from the
  // bottom-left, cut to the screen and to clipping masks); nullopt when the
  // object is not such an element or something else covers its centre.
  virtual std::optional<Rect> ScreenRectOf(const SceneObject& object) const;
  // Sends a mouse wheel's `delta` (pixels) to the drag handler under `screen`.
  void Scroll(Vector2 screen, Vector2 delta);
  // The topmost graphic that catches touches at a screen point, or nullptr.
  Graphic* Raycast(Vector2 screen) const;
  // The handler above `object` (itself first) that takes presses / drags.
  static PointerHandler* FindHandler(SceneObject* object, bool drag);

  void Update() override;
  void OnDisable() override;

 private:
  struct Pointer {
    int fingerId = 0;
    bool seen = false;
    bool eligibleForClick = false;
    PointerEventData data;
    Handle<PointerHandler> press;
    Handle<PointerHandler> drag;
  };
  Graphic* HitNode(const SceneObject& o, const uitree::NodeState& in, Vector2 p) const;
  float DragThreshold() const;
  void Begin(Pointer& p, Vector2 position);
  void Move(Pointer& p, Vector2 position);
  void Release(Pointer& p, bool canceled);

  std::vector<Pointer> pointers_;
  mutable std::vector<Canvas*> canvases_;  // scratch
};

}  // namespace ws
