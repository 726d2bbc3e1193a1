#pragma once
// The brush material's CPU shader ("Woodshop/UVSpaceBrush"). Draws the piece's
// mesh in texture space: each texel a triangle covers is the point of the piece
// the position map gives it; that point is projected with
// "_PMatrix" x "_MVMatrix" (x the draw matrix) and, where it falls inside the
// brush, "_BrushTex" tinted by "_BrushColor" is laid over "_MainTex" there.
//   pass 0, projector: the viewer is a transform's local space looking along
//     its +z (the spray can); the brush fills the whole projected view.
//   pass 1, screen brush: the viewer is a camera's view space (looking along
//     -z, as Camera::worldToCameraMatrix gives it); the brush fills
//     "_BrushUVRect" (left, bottom, width, height; screen fractions), cut to
//     "_BrushUVClamp" (min x, min y, max x, max y), so a brush passing the
//     screen's edge paints only its on-screen part.
// Only points in front of the viewer, between its near and far planes, take
// paint, and only on faces turned towards it: like a real spray, a stamp never
// reaches the far side of the piece. A part of the piece hidden behind another
// part while facing the viewer (the inside of a deep groove seen at a slant)
// still takes paint; there is no depth test.
//
// A stamp writes only the texels whose colour it changes: those under the brush,
// looked for only in the texture regions (see PaintPositionMap) whose box meets
// the brush's frustum and whose normals can face the viewer. Every other covered texel would be written with "_MainTex" unchanged,
// which is already what the target holds while it mirrors the paint texture
// (PaintPass::RenderUVSpace keeps it so). LastTouchedRect() tells the copy
// after the pass which texels to take.
#include "engine/ShaderProgram.h"
#include "engine/Texture2D.h"
#include "paint/DecodedTexture.h"
#include "paint/PaintPositionMap.h"

namespace ws {

class UVSpaceBrushShader : public ShaderProgram {
 public:
  static constexpr const char* kName = "Woodshop/UVSpaceBrush";
  static constexpr int kProjectorPass = 0;
  static constexpr int kScreenPass = 1;

  int PassCount() const override { return 2; }
  // The stamp into p.target. Returns true (it is a mesh pass) even when it paints nothing.
  bool DrawMesh(const MeshPass& p) override;

  // The texels the last draw wrote; width 0 when it wrote none.
  RectInt LastTouchedRect() const { return touched_; }
  // The mesh's texel positions as last drawn.
  const PaintPositionMap& positionMap() const { return map_; }
  // Builds the position map for `mesh` and a width x height target on a worker, for the
  // stamps to come (PaintPositionMap::Prepare).
  void PrepareMap(const Mesh& mesh, int width, int height) { map_.Prepare(mesh, width, height); }

  // Tests every covered texel instead of the regions the brush can reach; for checking them.
  bool limitToBand = true;

 private:
  PaintPositionMap map_;
  DecodedTexture brush_;
  RectInt touched_;
};

}  // namespace ws
