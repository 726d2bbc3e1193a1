#pragma once
// The stamp properties of the brush material, set by id in the order the
// paint steps set them, for UVSpaceBrushShader's two passes.
#include "engine/Math.h"

namespace ws {

class Material;
class Texture;

// A screen-space stamp (pass 1): the brush `brushSize` pixels square, centred on `touch`.
struct ScreenStamp {
  Vector2 touch{0};       // pixels from the bottom-left corner
  Vector2 screenSize{1};  // pixels
  float brushSize = 50;   // pixels
  Texture* brushTexture = nullptr;
  Color color{1, 1, 1, 1};      // the painter's colour; opaque white for a decal
  Matrix4x4 projection{1};      // the game camera's projection
  Matrix4x4 modelView{1};       // camera world-to-view x piece local-to-world
  Texture* mainTexture = nullptr;  // the paint texture
};

// A projector stamp (pass 0) from the spray can.
struct ProjectorStamp {
  Texture* brushTexture = nullptr;
  Matrix4x4 projection{1};  // the can's projection (ProjectorMatrix())
  Color color{1, 1, 1, 1};
  Texture* mainTexture = nullptr;
  Matrix4x4 modelView{1};  // can world-to-local x piece local-to-world
};

class BrushStamp {
 public:
  // Sets "_BrushTex", "_PMatrix", "_BrushUVRect" (left at full size past the screen's edge),
  // "_BrushUVClamp" (the rectangle cut to 0..1), "_BrushColor", "_MainTex", "_MVMatrix".
  static void SetScreenStamp(Material& material, const ScreenStamp& s);
  // Sets "_BrushTex", "_PMatrix", "_BrushColor", "_MainTex", "_MVMatrix"; the rectangle and
  // clamp keep what the material last received.
  static void SetProjectorStamp(Material& material, const ProjectorStamp& s);
  // The spray can's cone: perspective of 40 degrees, aspect 1, near 0.1, far 100.
  static Matrix4x4 ProjectorMatrix();
};

}  // namespace ws
