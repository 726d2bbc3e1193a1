#pragma once
// Keeps a board in view on any window shape: the camera sits on its line of
// sight through the rig's pivot, as far back as the wider of the board's
// width and its depth as seen needs at the field of view the window's shape
// gives (CameraSizeController's). While a screen of the level shows, it may
// also keep a part of the scene clear of that screen's controls: the view
// turns aside and widens as little as it must.
#include <functional>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Screen.h"

namespace ws {

class RectTransform;

class BoardCameraFit : public Component {
 public:
  // While `when` is shown: the square of half side `halfSize` (scene units)
  // round `centre()`, facing the camera, lies on screen and off `obstacles`.
  struct Clearance {
    Handle<SceneObject> when;
    std::function<Vector3()> centre;
    float halfSize = 15;
    std::vector<Handle<RectTransform>> obstacles;
  };
  // How the view is turned aside (pixels the subject moves) and widened (the
  // subject's size as seen, 1 as fitted) to keep a subject clear.
  struct Framing {
    Vector2 shift{0};
    float zoom = 1;
  };
  // Pixels kept between a subject and a control or the screen's edge.
  static constexpr float kMargin = 8;
  // The view widens at most this far (the subject's size as seen).
  static constexpr float kMinZoom = 0.5f;

  Handle<Camera> camera;
  // Half the width and half the (foreshortened) depth to keep in view, scene units.
  Vector2 halfExtent{18, 22};
  // Degrees below the horizon the camera looks at the pivot from, before the rig's own pivot.
  float elevation = 75;
  // Nearest and farthest the fit may put it.
  float minDistance = 30;
  float maxDistance = 160;
  // The first whose screen shows applies.
  std::vector<Clearance> clearances;

  void Awake() override { Fit(); }
  void Update() override;
  void LateUpdate() override;
  void Fit();
  // The distance for a width / height aspect.
  float DistanceForAspect(float aspect) const;
  // The least turn and widening that put `subject` (pixels, as fitted) inside
  // `screen` and off every obstacle, `margin` apart; widening scales about `centre`.
  static Framing Solve(const Rect& subject, Vector2 centre, const Rect& screen, const std::vector<Rect>& obstacles,
                       float margin);
  const Framing& framing() const { return framing_; }

 private:
  void Apply();

  float fittedAspect_ = -1;
  Vector3 basePosition_{0};
  // How far from the camera the subject last kept clear lies.
  float depth_ = 0;
  Framing framing_;
};

}  // namespace ws
