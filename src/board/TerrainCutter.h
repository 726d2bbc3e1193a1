#pragma once
// The clip shape every board step cuts with: a capsule around one stroke of the tool
// (begin to end), or a circle around one point. Its overlap test is cheap and
// conservative: for a capsule, the distance from the block's centre to the whole line
// through the stroke; for a circle, the distance to its centre.
#include "board/ClipBounds.h"
#include "board/IClip.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "geometry/IntPolygon.h"

namespace ws {

class DestructibleTerrain;

class TerrainCutter : public Component, public IClip {
 public:
  // The line a * x + b * y + c = 0 through the last stroke, (a, b) a unit normal.
  struct TouchLineOverlapCheck {
    float a = 0;
    float b = 0;
    float c = 0;
    // Direction of the stroke, degrees.
    float angle = 0;
    // Divides the block size in the overlap margin.
    float dividend = 0;

    // The line from p1 to p2. A stroke of no length gives a = b = c = 0: every block
    // passes the overlap test, as for any shape the line cannot describe.
    static TouchLineOverlapCheck From(Vector2 p1, Vector2 p2);
  };

  // The board Clip cuts.
  Handle<DestructibleTerrain> terrain;
  float diameter = 1.2f;
  // Set to diameter / 2 when the component starts.
  float radius = 1.2f;
  // Points per full circle.
  int segmentCount = 10;
  TouchLineOverlapCheck touchLine;
  // The last shape built.
  IntPolygon vertices;
  // End and start of the last stroke (both the centre for a circle), board units.
  Vector2 currentPosition{0};
  Vector2 previousPosition{0};
  bool isSinglePoint = true;

  void Start() override;

  // The capsule around begin -> end (board units), running clockwise: the rear half
  // circle at begin, the front half circle at end.
  void BuildVertices(Vector2 begin, Vector2 end);
  // The circle around `center`, turned as the last stroke.
  void BuildVertices(Vector2 center);
  // Cuts the circle around `center` out of `terrain`; whether its outline changed.
  bool Clip(Vector2 center);

  ClipBounds GetBounds() const override;
  const IntPolygon& GetVertices() const override { return vertices; }
  bool CheckBlockOverlapping(Vector2 p, float size) const override;

 private:
  void AddPoint(Vector2 around, int k);
};

}  // namespace ws
