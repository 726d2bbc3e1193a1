#pragma once
// The sanding sponge: a dynamic 2D body below the spinning piece, pushed by
// the finger's drag (ToolMotion) and stopped by the profile's collider.
// Wherever it reaches, each 0.15 units of travel smooth the profile once:
// the first run of profile points within reach is simplified and its
// corners rounded. Contact rubs (sound, pulses, ToolFeedback); smoothing
// raises dust and spins the sponge up.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "level/ToolFeedback.h"
#include "level/ToolMotion.h"

namespace ws {

class BoxCollider2D;
class MeshRenderer;
class Rigidbody2D;
class DustParticles;
class WoodShapeController;

class Sponge : public Component {
 public:
  // A rectangle in profile coordinates (x along the axis, y the radius).
  struct Rect {
    Vector2 min{0};
    Vector2 max{0};
    // Strictly inside on all four sides.
    bool Contains(Vector2 p) const { return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y; }
  };

  Handle<WoodShapeController> woodShapeController;
  // The visible part: its bounds give the sponge's size, and it spins.
  Handle<MeshRenderer> meshRenderer;
  // Dust, played while smoothing happens.
  Handle<DustParticles> particleSystem;
  Handle<Rigidbody2D> rigidbody2D;
  Handle<BoxCollider2D> boxCollider2D;
  // Touch gate, world travel, clamps; motion.mainCamera is the game camera.
  ToolMotion motion;
  // The rubbing sound (feedback.audioSource) and the pulses.
  ToolFeedback feedback;

  float simplifyTolerance = 0.015f;
  // Largest distance from a corner at which its rounding starts and ends.
  float smoothTolerance = 0.03f;
  // Sub-steps of each rounded corner.
  int smoothSegment = 4;
  // Widths at slider 1 and 0; the authored scale is that of stdWidth.
  float maxWidth = 1;
  float minWidth = 0.25f;
  float stdWidth = 0.8f;

  // Working copy of the profile, closed by an axis point at each end.
  std::vector<Vector2> points;
  // The reach, in profile coordinates.
  Rect bound;
  // World size of the visible part.
  Vector2 size{0};
  // The visible part's authored x scale.
  float stdScale = 1;
  float boxColliderEdgeOffset = 0;
  // Drag collected since the last physics step (world units).
  Vector2 move{0};
  // The body's velocity was already zeroed while idle.
  bool clearMove = false;
  // Travel since the last smoothing pass.
  float moveAccumulation = 0;
  // Spin of the visible part: degrees per second, and per second squared.
  float rotateSpeed = 0;
  float rotateAcceleration = 0;
  // 2D contacts the body has.
  int isContact = 0;
  // Smoothing passes that changed the profile (diagnostics, the bench).
  int passCount = 0;

  // Once: size, collider inset, camera depth and the clamps, from the scene as placed.
  void Initialize();
  // The working copy from the current profile; an empty profile leaves it as it was.
  void Prepare();
  // Slider 0..1 to width: minWidth at 0, maxWidth at 1.
  void SetSizePercent(float percent);
  // The visible part scaled to `width`, the collider to keep its inset, the reach updated.
  void SetSize(float width);
  // The reach for the sponge centred at `origin` (world x, y).
  void UpdatePoints(Vector2 origin);
  // One smoothing pass over the first run of points within reach.
  void ExecuteSpongeClipping();
  // Simplifies the run in place and puts it into `out` (replaced) with every inner corner
  // rounded; its first and last points only when asked for.
  void SpongeSegment(std::vector<Vector2>& localPoints, bool includeFirst, bool includeLast,
                     std::vector<Vector2>& out) const;
  // One pulse when vibration is on, the body touches something and the last pulse is old enough.
  void Vibrate();

  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnCollisionExit2D(const Collision2D& collision) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::vector<Vector2> run_;
  std::vector<Vector2> smoothed_;
  std::vector<Vector2> profile_;
};

}  // namespace ws
