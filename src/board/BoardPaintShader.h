#pragma once
// The board paint materials' CPU shaders, all in the paint textures' space
// (texel row 0 along the board's far edge), straight alpha as the board
// surface reads "_PaintTex":
//   "Woodshop/BoardMaskFill"  a mask (the source) laid over the target in "_Color"
//   "Woodshop/BoardShadow"    the source ("_MainTex") darkened by "_ShadowTex"'s
//                             coverage times "_Strength"
//   "Woodshop/BoardDecor"     the source laid over the target as it is
//   "Woodshop/BoardLayer"     the committed paint ("_PaintTex") with the source
//                             (this layer's spray) laid over it where "_MaskTex"
//                             is open; "_Rect" (x, y, width, height in texels),
//                             when set, limits the pass to what changed
//   "Woodshop/SprayStamp"     a mesh pass: the brush quad placed by the draw
//                             matrix times "_Matrix" in clip space, "_MainTex"
//                             (a soft dot when unset) tinted by "_Color"
// Textures of another size than the target are sampled, same-size ones read
// texel for texel.
#include "engine/ShaderProgram.h"
#include "engine/Texture.h"

namespace ws {

class BoardPaintShader : public ShaderProgram {
 public:
  enum class Kind { MaskFill, Shadow, Decor, Layer, SprayStamp };
  static constexpr const char* kMaskFillName = "Woodshop/BoardMaskFill";
  static constexpr const char* kShadowName = "Woodshop/BoardShadow";
  static constexpr const char* kDecorName = "Woodshop/BoardDecor";
  static constexpr const char* kLayerName = "Woodshop/BoardLayer";
  static constexpr const char* kSprayStampName = "Woodshop/SprayStamp";

  explicit BoardPaintShader(Kind kind) : kind_(kind) {}

  // All five under their names; again replaces them.
  static void RegisterShaders();

  void Blit(const BlitPass& p) override;
  bool DrawMesh(const MeshPass& p) override;

  // The texels the last stamp wrote; width 0 when it wrote none.
  RectInt LastTouchedRect() const { return touched_; }

 private:
  Kind kind_;
  RectInt touched_;
};

}  // namespace ws
