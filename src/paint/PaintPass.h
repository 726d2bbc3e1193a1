#pragma once
// The passes of the paint steps over their three textures: the paint texture
// (`mainTexture`, bound as "_PaintTex"), the scratch target of every pass
// (`tempTexture`) and the snapshot (`cachedTexture`), all of one size.
//
// A brush pass draws into the scratch texture, which is not cleared, and the
// paint texture then takes the scratch texels the pass touched. That equals
// copying the scratch texture whole as long as the scratch mirrors the paint
// elsewhere; after anything else wrote either texture (a clear, a restore, a
// pass of another material) the scratch first takes a whole copy of the paint.
// So texels no triangle covers keep the paint's own value and never bring back
// an older picture the scratch held.
#include "engine/Math.h"
#include "engine/Texture.h"

namespace ws {

class Material;
class Mesh;
class RenderTexture;

class PaintPass {
 public:
  // Registers the paint module's CPU shaders: UVSpaceBrushShader, PatternPaintShader,
  // VertexColorShader under their names. Call once at start-up (again replaces them).
  static void RegisterShaders();

  // One brush stamp: `material` carries the stamp's properties ("_MainTex" = mainTexture);
  // draws `mesh` with `pass` and an identity object matrix into tempTexture, restoring the
  // active render target, then updates mainTexture. Returns the part of mainTexture it
  // changed (empty when the stamp missed).
  static RectInt RenderUVSpace(const Mesh& mesh, const Material& material, int pass, RenderTexture& mainTexture,
                            RenderTexture& tempTexture);
  // Readies the brush stamps of `material` on `mesh` into mainTexture ahead of the first:
  // its position map is built on a worker, so no frame waits for it. Call when the shape is
  // final (a paint step's start); a stamp that comes before the build ends waits for it.
  static void PrepareUVSpace(const Mesh& mesh, const Material& material, const RenderTexture& mainTexture);
  // The full-texture pass: mainTexture through every pass of `material` (its "_MainTex" set to
  // mainTexture) into tempTexture, then tempTexture copied whole into mainTexture.
  static void RenderFullTexture(Material& material, RenderTexture& mainTexture, RenderTexture& tempTexture);

  // The same pass over another texture, fused: mainTexture becomes sourceTexture (the
  // snapshot) through every pass of `material` in one sweep that reads the one and writes the
  // other, as Restore(sourceTexture, mainTexture) then RenderFullTexture would leave it.
  static void RenderFullTextureFrom(Material& material, RenderTexture& sourceTexture, RenderTexture& mainTexture);

  // Paint into the snapshot, whole.
  static void Snapshot(const RenderTexture& mainTexture, RenderTexture& cachedTexture);
  // Snapshot back into the paint, whole.
  static void Restore(const RenderTexture& cachedTexture, RenderTexture& mainTexture);
};

}  // namespace ws
